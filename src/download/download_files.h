// The two files the program keeps beside itself: the settings file "qorvandu.ini" (section
// "qorvandu": where the links file and the download folder are) and the links file
// "下载链接.txt" (the links of the last download start, code page 936).
#pragma once

#include <string>
#include <string_view>

#include "text/types.h"

inline constexpr const char* settingsFileName = "qorvandu.ini";
inline constexpr const char* settingsSection = "qorvandu";
inline constexpr const char* folderKey = "保存下载文件夹路径";
inline constexpr const char* linksFileKey = "下载文件地址路径";
inline constexpr const char* linksFileName = "下载链接.txt";
inline constexpr const char* videoFolderName = "mv";

// Folder of the program file, without a trailing backslash.
[[nodiscard]] Text programFolder();
[[nodiscard]] Text settingsFilePath();  // program folder + "\qorvandu.ini"
[[nodiscard]] Text linksFilePath();     // program folder + "\下载链接.txt"
[[nodiscard]] Text videoFolderPath();   // program folder + "\mv"

// Makes the bytes the file's whole content without a moment where it is half-written: they go to
// a temporary file beside it (path + ".new"), which is then moved over the old file with replace
// and write-through. A kill at any moment leaves the old content or the new one. False on failure
// (the old file is then untouched).
bool writeWholeFile(const Text& path, std::string_view bytes);
bool writeWholeFile(const std::wstring& path, std::string_view bytes);
// The most of the links file that is read at start-up.
inline constexpr unsigned long linksFileLimitBytes = 1024 * 1024;

// The file's lines (split at LF, a CR before it dropped) that are not empty, from its first
// linksFileLimitBytes (a line cut off there is left out). Only a regular file on a disk is read:
// a folder, a device or a pipe (which could block the reader for ever) gives no lines, as does a
// file that cannot be opened.
[[nodiscard]] TextArray readNonEmptyLines(const Text& path);

// Writes both keys of the settings file, its other content kept, in one replace as above. False
// when either write failed (the old file is then untouched).
bool writeDownloadSettings(const Text& folder, const Text& linksFile);
// The value of a key of the settings file (empty when absent).
[[nodiscard]] Text readSetting(const char* key);

// Creates the folder when it is missing. True when it exists afterwards.
bool ensureFolder(const Text& folder);

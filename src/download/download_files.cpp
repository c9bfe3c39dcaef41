#include "download/download_files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "text/encoding.h"
#include "text/unique_handle.h"

namespace {

// The temporary file a replace writes first: beside the file, so the move stays on one volume. A
// leftover of a killed writer is simply written over by the next replace.
Text replacementPath(const Text& path) { return path + ".new"; }
std::wstring replacementPath(const std::wstring& path) { return path + L".new"; }

// Moves the written temporary file over `path` once its bytes are on disk. On failure the
// temporary file goes and `path` is untouched. Wide names: a file named after a title may hold
// characters code page 936 lacks.
bool commitReplacement(const std::wstring& temporary, const std::wstring& path) {
  {
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !FlushFileBuffers(file.get())) {
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (MoveFileExW(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(temporary.c_str());
  return false;
}

Text besideProgram(const char* name) { return programFolder() + "\\" + name; }

// False for a name in the device space (\\.\name, or \\?\ other than a drive path) or on a pipe
// share (\\host\pipe\name): opening such a name can connect to a pipe or a device.
bool isPlainFilePath(const Text& path) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() < 2 || !separator(path[0]) || !separator(path[1])) return true;
  if (path.size() >= 4 && (path[2] == '.' || path[2] == '?') && separator(path[3])) {
    // \\?\C:\... is an ordinary file path written long.
    return path[2] == '?' && path.size() >= 7 && path[5] == ':' && separator(path[6]);
  }
  const std::size_t share = path.find_first_of("\\/", 2);
  if (share == Text::npos) return true;
  Text name;
  for (std::size_t i = share + 1; i < path.size() && !separator(path[i]); ++i)
    name += lower(path[i]);
  return name != "pipe";
}

}  // namespace

Text programFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      Text path(buffer.data(), length);
      // The last separator that is not a trail byte: a code page 936 folder name may hold 0x5C as
      // the second byte of a character.
      std::size_t cut = Text::npos;
      for (std::size_t pos = 0; pos < path.size();) {
        const auto byte = static_cast<unsigned char>(path[pos]);
        if (byte == '\\' || byte == '/') cut = pos;
        pos += (byte >= 0x81 && byte <= 0xFE && pos + 1 < path.size()) ? 2 : 1;
      }
      return cut == Text::npos ? Text() : path.substr(0, cut);
    }
    buffer.resize(buffer.size() * 2);
  }
}

Text settingsFilePath() { return besideProgram(settingsFileName); }
Text linksFilePath() { return besideProgram(linksFileName); }
Text videoFolderPath() { return besideProgram(videoFolderName); }

bool writeWholeFile(const Text& path, std::string_view bytes) {
  return writeWholeFile(gbkToWide(path), bytes);
}

bool writeWholeFile(const std::wstring& path, std::string_view bytes) {
  const std::wstring temporary = replacementPath(path);
  {
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
      DWORD done = 0;
      if (!WriteFile(file.get(), bytes.data() + written, chunk, &done, nullptr) || done == 0) {
        file.reset();
        DeleteFileW(temporary.c_str());
        return false;
      }
      written += done;
    }
  }
  return commitReplacement(temporary, path);
}

TextArray readNonEmptyLines(const Text& path) {
  TextArray lines;
  if (!isPlainFilePath(path)) return lines;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return lines;
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  // The name may still have led to a device (a reserved name such as "NUL"): reading a character
  // device or a pipe can block for ever.
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return lines;
  Text line;
  const auto finishLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  char buffer[4096];
  DWORD got = 0;
  DWORD total = 0;
  bool cut = false;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    if (total + got > linksFileLimitBytes) {
      got = linksFileLimitBytes - total;
      cut = true;
    }
    total += got;
    for (DWORD i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        finishLine();
      } else {
        line.push_back(buffer[i]);
      }
    }
    if (cut) break;
  }
  // A line cut off at the limit is no whole link.
  if (!cut) finishLine();
  return lines;
}

bool writeDownloadSettings(const Text& folder, const Text& linksFile) {
  const Text settings = settingsFilePath();
  const Text temporary = replacementPath(settings);
  // The keys are written into a copy, so whatever else the file holds stays as it was.
  if (!CopyFileA(settings.c_str(), temporary.c_str(), FALSE) && !DeleteFileA(temporary.c_str()) &&
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }
  const bool folderWritten =
      WritePrivateProfileStringA(settingsSection, folderKey, folder.c_str(), temporary.c_str());
  const bool linksWritten = WritePrivateProfileStringA(settingsSection, linksFileKey,
                                                       linksFile.c_str(), temporary.c_str());
  // Flushes what the profile functions may hold for the copy before it is moved.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, temporary.c_str());
  if (!folderWritten || !linksWritten) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  return commitReplacement(gbkToWide(temporary), gbkToWide(settings));
}

Text readSetting(const char* key) {
  std::vector<char> buffer(1024);
  for (;;) {
    const DWORD length =
        GetPrivateProfileStringA(settingsSection, key, "", buffer.data(),
                                 static_cast<DWORD>(buffer.size()), settingsFilePath().c_str());
    // A value that filled the buffer may have been cut: try again with more room.
    if (length + 1 < buffer.size() || buffer.size() >= (1u << 16))
      return Text(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
}

bool ensureFolder(const Text& folder) {
  if (folder.empty()) return false;
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

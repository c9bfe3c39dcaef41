// Names of the downloaded videos. A title comes from a web page, so it is outside input: it must
// never lead out of the download folder, name a device or overwrite another file.
#pragma once

#include <string_view>

#include "text/types.h"

// Longest title part of a file name, in bytes (the folder, a " (n)" suffix, ".flv" and the
// partial-file suffix must still fit a path of MAX_PATH).
inline constexpr std::size_t maxTitleBytes = 96;

// The title made fit to be a file name in code page 936: the characters a Windows file name
// cannot hold (control characters, \ / : * ? " < > |) become '_', leading blanks and trailing dots
// and blanks go, a reserved device name (CON, NUL, COM1, ...) gets a '_' appended, and the length
// is bounded at a character boundary. An empty result falls back to `fallback` treated the same
// way, and then to "video".
[[nodiscard]] Text safeFileTitle(std::string_view title, std::string_view fallback = {});

// `path` when no finished file has that name, else the first "stem (n).ext" for n = 2, 3, ... that
// no finished file has (empty when none up to 9999 is free). A partial file (path + partialSuffix)
// does not take its name: the next transfer to that name continues it.
[[nodiscard]] Text freeFilePath(const Text& path);

// Suffix of the file a transfer writes until it is complete.
inline constexpr std::string_view partialSuffix = ".part";

// True when a file or folder exists at the path.
[[nodiscard]] bool pathExists(const Text& path);

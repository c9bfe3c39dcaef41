// Names of the downloaded videos. A title comes from a web page, so it is outside input: it must
// never lead out of the download folder, name a device or overwrite another file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/types.h"

// Longest title part of a file name, in bytes (the folder, a " (n)" suffix, ".flv" and the
// partial-file suffix must still fit a path of MAX_PATH).
inline constexpr std::size_t maxTitleBytes = 96;

// The title made fit to be a file name in code page 936: the characters a Windows file name
// cannot hold (control characters, \ / : * ? " < > |) become '_', leading blanks and trailing dots
// and blanks go, a reserved device name (CON, NUL, COM1, ...) gets a '_' appended, and the length
// is bounded at a character boundary. In a UTF-16 title invisible format characters (U+200B-200F,
// the bidirectional controls U+202A-202E and U+2066-2069, ...) become '_' too, and COM or LPT
// with a superscript 1, 2 or 3 is a device name. An empty result falls back to `fallback` treated
// the same way, and then to "video".
[[nodiscard]] Text safeFileTitle(std::string_view title, std::string_view fallback = {});
// The same rules on a UTF-16 title, the length counted as code page 936 counts it (an ASCII
// character one, any other character two per UTF-16 unit), a lone surrogate taken as forbidden.
[[nodiscard]] std::wstring safeWideFileTitle(std::wstring_view title,
                                             std::wstring_view fallback = {});
// The file title of a listed title: the code page 936 rules on `title` when code page 936 holds
// all of `wideTitle` (or there is none), so such a file has today's name; else the rules on the
// full UTF-16 title.
[[nodiscard]] std::wstring fileTitleFor(const Text& title, const std::wstring& wideTitle,
                                        const Text& fallback);

// `path` when no finished file has that name, else the first "stem (n).ext" for n = 2, 3, ... that
// no finished file has (empty when none up to 9999 is free). A partial file (path + partialSuffix)
// does not take its name: the next transfer to that name continues it.
[[nodiscard]] std::wstring freeFilePath(const std::wstring& path);
// The same, a name also passed over when `taken` says so of it.
[[nodiscard]] std::wstring freeFilePath(const std::wstring& path,
                                        const std::function<bool(const std::wstring&)>& taken);
// The same for a code page 936 path (characters 936 lacks come back as its default character).
[[nodiscard]] Text freeFilePath(const Text& path);

// Suffix of the file a transfer writes until it is complete.
inline constexpr std::string_view partialSuffix = ".part";

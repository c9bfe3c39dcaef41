// Cutting texts and byte sets between literal markers. All positions are one-based, every text
// search is double-byte aware (a match never starts at the trail byte of a code page 936
// character), byte sets are searched byte by byte, and nothing reads past its inputs.
#pragma once

#include <string_view>

#include "text/types.h"

// One-based position of the first occurrence of `marker` in `text` at or after `start` (values
// below 1 count as 1), or -1. An empty marker is never found.
[[nodiscard]] int findText(std::string_view text, std::string_view marker, int start = 1,
                           bool ignoreCase = false);

// Text between the first `left` and the next `right` after it, or empty. Case is ignored unless
// `caseSensitive`. "#引号" in a marker stands for a double quote: it is replaced in the caller's
// variable too.
[[nodiscard]] Text textBetween(std::string_view text, Text& left, Text& right,
                               bool caseSensitive = false);
[[nodiscard]] Text textBetween(std::string_view text, std::string_view left, std::string_view right,
                               bool caseSensitive = false);

// Text after the last occurrence of `marker`, or empty.
[[nodiscard]] Text textAfterLast(std::string_view text, std::string_view marker,
                                 bool ignoreCase = false);

// Text before the first occurrence of `marker` at or after `start`, taken from position 1, or
// empty.
[[nodiscard]] Text textBefore(std::string_view text, std::string_view marker, int start = 1,
                              bool ignoreCase = false);

// The text without leading and trailing blanks (space, tab, CR, LF).
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

// Bytes between the first `left` and the next `right` after it (exact match at any byte offset:
// a byte set is not a code page 936 text), or empty.
[[nodiscard]] ByteSet bytesBetween(std::string_view bytes, std::string_view left,
                                   std::string_view right);

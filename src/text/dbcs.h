// Code page 936 byte rules shared by the text helpers: which bytes start a double-byte character,
// and walks over a text that step over a double-byte character as a whole.
#pragma once

#include <string_view>

#include "text/types.h"

namespace text_detail {

// A lead byte of code page 936: it and the byte after it form one character. 0x80 and 0xFF are
// single bytes in that code page.
constexpr bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Length in bytes of the character starting at `pos` (1 or 2; a lead byte at the very end of the
// text stands alone).
constexpr std::size_t charLength(std::string_view text, std::size_t pos) {
  return isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Zero-based offset of the first occurrence of `marker` starting at a character boundary at or
// after the zero-based `from`, or npos. `ignoreCase` folds ASCII letters only; trail bytes of
// double-byte characters always compare exactly.
std::size_t findAt(std::string_view text, std::string_view marker, std::size_t from,
                   bool ignoreCase);

// Zero-based offset of the last occurrence of `marker` at a character boundary, or npos.
std::size_t findLast(std::string_view text, std::string_view marker, bool ignoreCase);

// The text with ASCII letters (never trail bytes) in lower case.
Text asciiLower(std::string_view text);

// The text with every occurrence of `what` replaced by `with` (exact case, double-byte aware).
Text replaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace text_detail

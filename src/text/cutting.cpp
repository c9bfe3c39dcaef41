// Cutting texts and byte sets between literal markers.
#include "text/cutting.h"

#include "text/dbcs.h"

using text_detail::findAt;
using text_detail::findLast;

namespace {

constexpr auto npos = std::string_view::npos;

// How a caller writes a double quote inside a marker.
constexpr std::string_view quoteWord = "#引号";

// Zero-based offset a one-based start position stands for (values below 1 count as 1).
std::size_t offsetOf(int start) { return start < 1 ? 0 : static_cast<std::size_t>(start) - 1; }

// The part of `text` between the first `left` and the next `right` after it, found by `find`.
template <typename Find>
std::string_view between(std::string_view text, std::string_view left, std::string_view right,
                         Find find) {
  const std::size_t at = find(text, left);
  if (at == npos) return {};
  const std::string_view rest = text.substr(at + left.size());
  const std::size_t end = find(rest, right);
  if (end == npos) return {};
  return rest.substr(0, end);
}

}  // namespace

int findText(std::string_view text, std::string_view marker, int start, bool ignoreCase) {
  const std::size_t at = findAt(text, marker, offsetOf(start), ignoreCase);
  return at == npos ? -1 : static_cast<int>(at) + 1;
}

Text textBetween(std::string_view text, Text& left, Text& right, bool caseSensitive) {
  left = text_detail::replaceAll(left, quoteWord, "\"");
  right = text_detail::replaceAll(right, quoteWord, "\"");
  return Text(between(text, left, right, [caseSensitive](std::string_view in, std::string_view m) {
    return findAt(in, m, 0, !caseSensitive);
  }));
}

Text textBetween(std::string_view text, std::string_view left, std::string_view right,
                 bool caseSensitive) {
  Text leftMarker(left);
  Text rightMarker(right);
  return textBetween(text, leftMarker, rightMarker, caseSensitive);
}

Text textAfterLast(std::string_view text, std::string_view marker, bool ignoreCase) {
  const std::size_t at = findLast(text, marker, ignoreCase);
  return at == npos ? Text() : Text(text.substr(at + marker.size()));
}

Text textBefore(std::string_view text, std::string_view marker, int start, bool ignoreCase) {
  const std::size_t at = findAt(text, marker, offsetOf(start), ignoreCase);
  return at == npos ? Text() : Text(text.substr(0, at));
}

std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

ByteSet bytesBetween(std::string_view bytes, std::string_view left, std::string_view right) {
  // Byte sets are not texts (a response may be UTF-8), so their search is byte by byte.
  return ByteSet(between(bytes, left, right, [](std::string_view in, std::string_view m) {
    return m.empty() ? npos : in.find(m);
  }));
}

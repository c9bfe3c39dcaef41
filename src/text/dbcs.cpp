// Double-byte aware searching and case folding over code page 936 texts.
#include "text/dbcs.h"

namespace text_detail {
namespace {

constexpr unsigned char foldAscii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Whether `marker` occurs at the character boundary `pos`. Inside the candidate, the byte after a
// lead byte is a trail byte and is compared exactly even when case is ignored: GBK trail bytes
// 0x40-0x7E look like ASCII letters.
bool matchesAt(std::string_view text, std::string_view marker, std::size_t pos, bool ignoreCase) {
  if (marker.size() > text.size() - pos) return false;
  bool trail = false;
  for (std::size_t k = 0; k < marker.size(); ++k) {
    const auto t = static_cast<unsigned char>(text[pos + k]);
    const auto m = static_cast<unsigned char>(marker[k]);
    if (trail || !ignoreCase) {
      if (t != m) return false;
    } else if (foldAscii(t) != foldAscii(m)) {
      return false;
    }
    trail = !trail && isLeadByte(t) && pos + k + 1 < text.size();
  }
  return true;
}

// First character boundary at or after `from`, walking from the start of the text.
std::size_t boundaryAtOrAfter(std::string_view text, std::size_t from) {
  std::size_t pos = 0;
  while (pos < from && pos < text.size()) pos += charLength(text, pos);
  return pos;
}

// First occurrence at a boundary at or after the boundary `pos`.
std::size_t findFromBoundary(std::string_view text, std::string_view marker, std::size_t pos,
                             bool ignoreCase) {
  if (marker.empty()) return std::string_view::npos;
  for (; pos < text.size(); pos += charLength(text, pos)) {
    if (matchesAt(text, marker, pos, ignoreCase)) return pos;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t findAt(std::string_view text, std::string_view marker, std::size_t from,
                   bool ignoreCase) {
  return findFromBoundary(text, marker, boundaryAtOrAfter(text, from), ignoreCase);
}

std::size_t findLast(std::string_view text, std::string_view marker, bool ignoreCase) {
  std::size_t last = std::string_view::npos;
  for (std::size_t pos = findFromBoundary(text, marker, 0, ignoreCase);
       pos != std::string_view::npos;
       pos = findFromBoundary(text, marker, pos + charLength(text, pos), ignoreCase)) {
    last = pos;
  }
  return last;
}

Text asciiLower(std::string_view text) {
  Text lowered(text);
  for (std::size_t pos = 0; pos < lowered.size(); pos += charLength(lowered, pos)) {
    lowered[pos] = static_cast<char>(foldAscii(static_cast<unsigned char>(lowered[pos])));
  }
  return lowered;
}

Text replaceAll(std::string_view text, std::string_view what, std::string_view with) {
  Text result;
  std::size_t done = 0;
  std::size_t pos = findFromBoundary(text, what, 0, false);
  while (pos != std::string_view::npos) {
    result.append(text.substr(done, pos - done)).append(with);
    done = pos + what.size();
    // A marker ending in a lone lead byte may end inside a character: resume at a boundary.
    std::size_t next = pos;
    while (next < done) next += charLength(text, next);
    pos = findFromBoundary(text, what, next, false);
  }
  if (done == 0) return Text(text);
  result.append(text.substr(done));
  return result;
}

}  // namespace text_detail

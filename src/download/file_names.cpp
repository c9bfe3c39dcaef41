#include "download/file_names.h"

#include <windows.h>

#include <array>
#include <algorithm>
#include <cctype>

#include "text/dbcs.h"

namespace {

bool isForbiddenByte(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return true;
  switch (byte) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

// Replaces the forbidden single-byte characters; both bytes of a double-byte character are kept
// (a trail byte may be 0x5C or 0x7C and is no separator there).
Text replaceForbidden(std::string_view title) {
  Text out;
  for (std::size_t pos = 0; pos < title.size();) {
    const std::size_t length = text_detail::charLength(title, pos);
    if (length == 2) {
      out.append(title.substr(pos, 2));
    } else {
      const auto byte = static_cast<unsigned char>(title[pos]);
      // A lead byte at the very end stands alone: no character, so it goes too.
      out.push_back(isForbiddenByte(byte) || text_detail::isLeadByte(byte) ? '_' : title[pos]);
    }
    pos += length;
  }
  return out;
}

// Cuts the text to at most `limit` bytes without splitting a double-byte character.
Text boundLength(const Text& text, std::size_t limit) {
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = text_detail::charLength(text, pos);
    if (pos + length > limit) break;
    pos += length;
    end = pos;
  }
  return text.substr(0, end);
}

// Leading blanks and trailing dots and blanks go (Windows drops trailing ones silently, so
// "a." and "a" would be one file). Only single bytes are looked at.
Text trimEnds(const Text& text) {
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  std::size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '.')) {
    // A '.' or ' ' that is the trail byte of a double-byte character is not a trailing dot; trail
    // bytes start at 0x40, so neither can be one.
    --end;
  }
  return text.substr(begin, end - begin);
}

bool isReservedDeviceName(const Text& name) {
  // The device is named by the part before the first dot, blanks before the dot ignored.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view reserved : plain) {
    if (base == reserved) return true;
  }
  if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' &&
      base[3] <= '9') {
    return true;
  }
  return false;
}

Text cleanOne(std::string_view title) {
  Text name = trimEnds(boundLength(trimEnds(replaceForbidden(title)), maxTitleBytes));
  // The '_' goes right after the device word: "aux.flv" + ".flv" would still open the device.
  if (!name.empty() && isReservedDeviceName(name)) name.insert(std::min(name.find('.'), name.size()), "_");
  return name;
}

}  // namespace

Text safeFileTitle(std::string_view title, std::string_view fallback) {
  Text name = cleanOne(title);
  if (name.empty()) name = cleanOne(fallback);
  if (name.empty()) name = "video";
  return name;
}

bool pathExists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Text freeFilePath(const Text& path) {
  const auto isFree = [](const Text& candidate) { return !pathExists(candidate); };
  if (isFree(path)) return path;
  const std::size_t slash = path.find_last_of('\\');
  const std::size_t dot = path.rfind('.');
  const bool hasExtension = dot != Text::npos && (slash == Text::npos || dot > slash);
  const Text stem = hasExtension ? path.substr(0, dot) : path;
  const Text extension = hasExtension ? path.substr(dot) : Text();
  for (int n = 2; n <= 9999; ++n) {
    Text candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (isFree(candidate)) return candidate;
  }
  return {};
}

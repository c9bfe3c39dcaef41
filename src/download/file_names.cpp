#include "download/file_names.h"

#include <windows.h>

#include <array>
#include <algorithm>

#include "text/dbcs.h"
#include "text/encoding.h"

namespace {

// The rules run on either form of a title: code page 936 bytes, where a character is one or two
// bytes and the length is counted in bytes, or UTF-16, where a character is one unit or a
// surrogate pair and the length is counted as 936 would (one for ASCII, two for a unit beyond it),
// so a name outside 936 fits where a 936 name of the same look fits.
struct NarrowForm {
  using Char = char;
  static std::size_t charLength(std::string_view text, std::size_t pos) {
    return text_detail::charLength(text, pos);
  }
  // A lead byte at the very end stands alone: no character.
  static bool isBroken(std::string_view text, std::size_t pos, std::size_t length) {
    return length == 1 && text_detail::isLeadByte(static_cast<unsigned char>(text[pos]));
  }
  static std::size_t width(std::string_view, std::size_t, std::size_t length) { return length; }
};

struct WideForm {
  using Char = wchar_t;
  static std::size_t charLength(std::wstring_view text, std::size_t pos) {
    return IS_HIGH_SURROGATE(text[pos]) && pos + 1 < text.size() && IS_LOW_SURROGATE(text[pos + 1])
               ? 2
               : 1;
  }
  // A lone surrogate is no character.
  static bool isBroken(std::wstring_view text, std::size_t pos, std::size_t length) {
    return length == 1 && (IS_HIGH_SURROGATE(text[pos]) || IS_LOW_SURROGATE(text[pos]));
  }
  static std::size_t width(std::wstring_view text, std::size_t pos, std::size_t length) {
    return length == 1 && text[pos] < 0x80 ? 1 : 2 * length;
  }
};

// Invisible format characters: the bidirectional controls make a name read backwards in Explorer
// ("clip\u202Evlf.exe"), the others hide characters a user cannot see. Code page 936 holds none.
bool isInvisibleFormat(unsigned code) {
  return code == 0x00AD || code == 0x061C || code == 0x180E || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2064) ||
         (code >= 0x2066 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

template <typename Char>
bool isForbidden(Char c) {
  const auto code = static_cast<std::make_unsigned_t<Char>>(c);
  if (code < 0x20 || code == 0x7F) return true;
  if constexpr (sizeof(Char) == 2) {
    if (isInvisibleFormat(code)) return true;
  }
  switch (code) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

// Replaces the forbidden single characters; a double-byte character or a surrogate pair is kept
// whole (a 936 trail byte may be 0x5C or 0x7C and is no separator there).
template <typename Form>
std::basic_string<typename Form::Char> replaceForbidden(
    std::basic_string_view<typename Form::Char> title) {
  std::basic_string<typename Form::Char> out;
  for (std::size_t pos = 0; pos < title.size();) {
    const std::size_t length = Form::charLength(title, pos);
    if (length == 2) {
      out.append(title.substr(pos, 2));
    } else {
      out.push_back(isForbidden(title[pos]) || Form::isBroken(title, pos, length) ? '_'
                                                                                  : title[pos]);
    }
    pos += length;
  }
  return out;
}

// Cuts the text to a width of at most `limit` without splitting a character.
template <typename Form, typename String>
String boundLength(const String& text, std::size_t limit) {
  std::size_t end = 0, width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Form::charLength(text, pos);
    width += Form::width(text, pos, length);
    if (width > limit) break;
    pos += length;
    end = pos;
  }
  return text.substr(0, end);
}

// Leading blanks and trailing dots and blanks go (Windows drops trailing ones silently, so
// "a." and "a" would be one file). A 936 trail byte starts at 0x40 and a surrogate is no ASCII, so
// neither is ever taken for a dot or a blank.
template <typename String>
String trimEnds(const String& text) {
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  std::size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '.')) --end;
  return text.substr(begin, end - begin);
}

template <typename String>
bool isReservedDeviceName(const String& name) {
  // The device is named by the part before the first dot, blanks before the dot ignored; only
  // ASCII letters make a device word, and Windows takes a superscript 1, 2 or 3 for its digit.
  std::string base;
  for (const auto c : name.substr(0, name.find('.'))) {
    const auto code = static_cast<std::make_unsigned_t<typename String::value_type>>(c);
    if (sizeof(c) == 2 && (code == 0xB9 || code == 0xB2 || code == 0xB3)) {
      base.push_back(code == 0xB9 ? '1' : code == 0xB2 ? '2' : '3');
      continue;
    }
    if (code >= 0x80) return false;
    base.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN",    "AUX",
                                                            "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view reserved : plain) {
    if (base == reserved) return true;
  }
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

template <typename Form>
std::basic_string<typename Form::Char> cleanOne(std::basic_string_view<typename Form::Char> title) {
  using String = std::basic_string<typename Form::Char>;
  String name = trimEnds(boundLength<Form>(trimEnds(replaceForbidden<Form>(title)), maxTitleBytes));
  // The '_' goes right after the device word: "aux.flv" + ".flv" would still open the device.
  if (!name.empty() && isReservedDeviceName(name))
    name.insert(std::min(name.find('.'), name.size()), 1, '_');
  return name;
}

template <typename Form>
std::basic_string<typename Form::Char> safeTitle(
    std::basic_string_view<typename Form::Char> title,
    std::basic_string_view<typename Form::Char> fallback) {
  auto name = cleanOne<Form>(title);
  if (name.empty()) name = cleanOne<Form>(fallback);
  if (name.empty()) {
    for (const char c : std::string_view("video")) name.push_back(c);
  }
  return name;
}

// True when a file or folder exists at the path.
bool pathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

Text safeFileTitle(std::string_view title, std::string_view fallback) {
  return safeTitle<NarrowForm>(title, fallback);
}

std::wstring safeWideFileTitle(std::wstring_view title, std::wstring_view fallback) {
  return safeTitle<WideForm>(title, fallback);
}

std::wstring fileTitleFor(const Text& title, const std::wstring& wideTitle, const Text& fallback) {
  if (wideTitle.empty() || gbkHoldsAll(wideTitle)) return gbkToWide(safeFileTitle(title, fallback));
  return safeWideFileTitle(wideTitle, gbkToWide(fallback));
}

std::wstring freeFilePath(const std::wstring& path) { return freeFilePath(path, nullptr); }

std::wstring freeFilePath(const std::wstring& path,
                          const std::function<bool(const std::wstring&)>& taken) {
  const auto isFree = [&taken](const std::wstring& candidate) {
    return !pathExists(candidate) && !(taken && taken(candidate));
  };
  if (isFree(path)) return path;
  const std::size_t slash = path.find_last_of(L'\\');
  const std::size_t dot = path.rfind(L'.');
  const bool hasExtension =
      dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  const std::wstring stem = hasExtension ? path.substr(0, dot) : path;
  const std::wstring extension = hasExtension ? path.substr(dot) : std::wstring();
  for (int n = 2; n <= 9999; ++n) {
    std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
    if (isFree(candidate)) return candidate;
  }
  return {};
}

Text freeFilePath(const Text& path) { return wideToGbk(freeFilePath(gbkToWide(path))); }

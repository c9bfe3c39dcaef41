#include "text/html_references.h"

#include <optional>

#include "text/dbcs.h"
#include "text/encoding.h"

namespace {

struct NamedReference {
  std::string_view name;  // between '&' and ';'
  char character;
};

constexpr NamedReference namedReferences[] = {
    {"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};

// The longest reference the decoder reads: "&#x" or "&#", up to eight digits, ";".
constexpr std::size_t longestReference = 12;

std::optional<char32_t> numberOf(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  char32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<char32_t>(digit);
  }
  return value;
}

Text utf8Of(char32_t c) {
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  Text out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The character the reference between '&' and ';' (`body`) stands for, or nothing when it is none.
std::optional<char32_t> referencedCharacter(std::string_view body) {
  if (body.starts_with('#')) {
    body.remove_prefix(1);
    const bool hex = body.starts_with('x') || body.starts_with('X');
    if (hex) body.remove_prefix(1);
    const std::optional<char32_t> number = numberOf(body, hex ? 16 : 10);
    if (!number) return std::nullopt;
    // A number that names no character stands for U+FFFD.
    if (*number == 0 || (*number >= 0xD800 && *number <= 0xDFFF) || *number > 0x10FFFF)
      return U'\uFFFD';
    return *number;
  }
  for (const NamedReference& named : namedReferences)
    if (body == named.name) return static_cast<char32_t>(named.character);
  return std::nullopt;
}

// Walks the code page 936 text and hands `sink` its plain runs (`raw`) and its referenced
// characters (`character`), in order.
template <typename Sink>
void walkReferences(std::string_view text, Sink& sink) {
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = text_detail::charLength(text, pos);
    if (length == 1 && text[pos] == '&') {
      // ';' and the reference's own characters are single bytes, never trail bytes in 936.
      const std::size_t end = text.substr(pos + 1, longestReference).find(';');
      if (end != std::string_view::npos) {
        if (const std::optional<char32_t> decoded =
                referencedCharacter(text.substr(pos + 1, end))) {
          sink.raw(text.substr(runStart, pos - runStart));
          sink.character(*decoded);
          pos += end + 2;
          runStart = pos;
          continue;
        }
      }
    }
    pos += length;
  }
  sink.raw(text.substr(runStart));
}

}  // namespace

Text decodeCharacterReferences(std::string_view text) {
  struct {
    Text out;
    void raw(std::string_view run) { out.append(run); }
    // A character below 0x80 is the same byte in UTF-8 and code page 936.
    void character(char32_t c) {
      out += c < 0x80 ? Text(1, static_cast<char>(c)) : utf8ToGbk(utf8Of(c));
    }
  } sink;
  sink.out.reserve(text.size());
  walkReferences(text, sink);
  return std::move(sink.out);
}

std::wstring decodeCharacterReferencesWide(std::string_view text) {
  struct {
    std::wstring out;
    void raw(std::string_view run) { out += gbkToWide(run); }
    void character(char32_t c) {
      if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
      } else {
        out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
  } sink;
  walkReferences(text, sink);
  return std::move(sink.out);
}

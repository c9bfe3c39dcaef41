// Re-encoding response bytes into code page 936 through UTF-16.
#include "text/encoding.h"

#include <windows.h>

#include <climits>
#include <string>

namespace {

constexpr UINT kGbk = 936;
constexpr UINT kBig5 = 950;
constexpr LCID kSimplifiedChinese = 0x0804;

// The bytes decoded from `codePage` into UTF-16; empty when they cannot be. Buffers are sized by
// asking the conversion for the length it needs.
std::wstring decode(std::string_view bytes, UINT codePage) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  const int written = MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), needed);
  wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return wide;
}

// UTF-16 encoded in code page 936; characters it lacks become its default character.
Text encodeGbk(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(kGbk, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  Text text(static_cast<std::size_t>(needed), '\0');
  const int written =
      WideCharToMultiByte(kGbk, 0, wide.data(), size, text.data(), needed, nullptr, nullptr);
  text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return text;
}

// Traditional characters mapped to simplified ones. The mapping runs on UTF-16, where it keeps the
// length, so no byte of the code page 936 text can be cut off; where the system has no such mapping
// (or it fails) the text stays as it is.
std::wstring simplified(const std::wstring& wide) {
  if (wide.empty() || wide.size() > INT_MAX) return wide;
  const int size = static_cast<int>(wide.size());
  const int needed =
      LCMapStringW(kSimplifiedChinese, LCMAP_SIMPLIFIED_CHINESE, wide.data(), size, nullptr, 0);
  if (needed <= 0) return wide;
  std::wstring mapped(static_cast<std::size_t>(needed), L'\0');
  const int written = LCMapStringW(kSimplifiedChinese, LCMAP_SIMPLIFIED_CHINESE, wide.data(), size,
                                   mapped.data(), needed);
  if (written <= 0) return wide;
  mapped.resize(static_cast<std::size_t>(written));
  return mapped;
}

}  // namespace

Text utf8ToGbk(std::string_view utf8) { return encodeGbk(decode(utf8, CP_UTF8)); }

std::wstring utf8ToWide(std::string_view utf8) { return decode(utf8, CP_UTF8); }
std::wstring gbkToWide(std::string_view gbk) { return decode(gbk, kGbk); }
Text wideToGbk(std::wstring_view wide) { return encodeGbk(wide); }

bool gbkHoldsAll(std::wstring_view wide) {
  if (wide.empty()) return true;
  if (wide.size() > INT_MAX) return false;
  BOOL usedDefault = FALSE;
  const int size = static_cast<int>(wide.size());
  // No best fit: a character 936 only approximates ("é" as "e") is not held.
  const int needed = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         nullptr, &usedDefault);
  return needed > 0 && !usedDefault;
}

Text utf8ToGbkKeepingOthers(std::string_view utf8) {
  const std::wstring wide = decode(utf8, CP_UTF8);
  // Most pages have no such character: one conversion answers for the whole page.
  if (gbkHoldsAll(wide)) return encodeGbk(wide);
  // The page encoded and decoded again keeps every unit 936 holds and changes any other (into the
  // default character or a look-alike): one round trip instead of a question per character, as
  // long as it keeps one unit per unit.
  const std::wstring roundTrip = decode(encodeGbk(wide), kGbk);
  const auto lacks = [&](std::size_t pos, std::size_t units) {
    if (roundTrip.size() != wide.size())
      return !gbkHoldsAll(std::wstring_view(wide).substr(pos, units));
    return roundTrip.compare(pos, units, wide, pos, units) != 0;
  };
  Text out;
  out.reserve(utf8.size());
  std::size_t runStart = 0;  // start of the characters 936 holds, converted together
  for (std::size_t pos = 0; pos < wide.size();) {
    const bool pair =
        IS_HIGH_SURROGATE(wide[pos]) && pos + 1 < wide.size() && IS_LOW_SURROGATE(wide[pos + 1]);
    const std::size_t units = pair ? 2 : 1;
    if (wide[pos] >= 0x80 && lacks(pos, units)) {
      out += encodeGbk(std::wstring_view(wide).substr(runStart, pos - runStart));
      const unsigned long code =
          pair ? 0x10000ul + ((wide[pos] - 0xD800ul) << 10) + (wide[pos + 1] - 0xDC00ul)
               : wide[pos];
      // A lone surrogate is no character: it stands for U+FFFD, as decoding would make it.
      const bool lone = (IS_HIGH_SURROGATE(wide[pos]) || IS_LOW_SURROGATE(wide[pos])) && !pair;
      out += "&#" + std::to_string(lone ? 0xFFFDul : code) + ";";
      runStart = pos + units;
    }
    pos += units;
  }
  out += encodeGbk(std::wstring_view(wide).substr(runStart));
  return out;
}

Text big5ToGbkSimplified(std::string_view big5) {
  return encodeGbk(simplified(decode(big5, kBig5)));
}

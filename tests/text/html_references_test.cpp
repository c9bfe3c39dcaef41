// Decoding HTML character references in titles cut out of pages (code page 936 texts).
#include "text/html_references.h"

#include <gtest/gtest.h>

#include "text/encoding.h"

namespace {

TEST(HtmlReferences, DecodesNamedAndNumericReferencesOnce) {
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"the five named ones", "&quot;&amp;&apos;&lt;&gt;", "\"&'<>"},
      {"decimal and hexadecimal, either x", "&#26149;&#x590F;&#X590f;&#39;", "春夏夏'"},
      {"in the middle of a title", "爱/恨 &quot;真&quot; 心", "爱/恨 \"真\" 心"},
      {"one pass only", "&amp;lt; &amp;#39;", "&lt; &#39;"},
      {"not a reference: left as it is", "a & b &nbsp; &unknown; &#; &#x; &#12a; &quot",
       "a & b &nbsp; &unknown; &#; &#x; &#12a; &quot"},
      {"case matters in names", "&QUOT;&Amp;", "&QUOT;&Amp;"},
      {"no number means no character", "x&#0;y&#xD800;z&#x110000;", "x?y?z?"},
      {"too many digits", "&#000000026149;", "&#000000026149;"},
      {"an ampersand inside a double-byte character is no reference", "\x81&amp;", "\x81&amp;"},
      {"a text ending in a lone ampersand", "ab&", "ab&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeCharacterReferences(c.text), c.expected);
  }
}

// A referenced character becomes what the page's conversion makes of the same character written
// directly, also one that code page 936 lacks.
TEST(HtmlReferences, AReferencedCharacterIsTheCharacterWrittenDirectly) {
  for (const char* utf8 :
       {"\xE6\x98\xA5", "\xC3\xA9", "\xF0\x9F\x8E\xB5", "\xEA\xB0\x80", "\xE2\x82\xAC"}) {
    SCOPED_TRACE(utf8);
    std::u32string wide;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    const std::size_t length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : 2;
    char32_t c = bytes[0] & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[k] & 0x3F);
    const Text direct = utf8ToGbk(std::string("<") + utf8 + ">");
    EXPECT_EQ(decodeCharacterReferences("<&#" + std::to_string(c) + ";>"), direct);
    char hex[16];
    std::snprintf(hex, sizeof hex, "<&#x%X;>", static_cast<unsigned>(c));
    EXPECT_EQ(decodeCharacterReferences(hex), direct);
  }
}

}  // namespace

// The UTF-16 decoding keeps every referenced character, also one code page 936 lacks, and reads
// the plain parts as code page 936.
TEST(HtmlReferencesWide, KeepsEveryCharacter) {
  const struct {
    const char* name;
    const char* text;
    std::wstring expected;
  } cases[] = {
      {"plain code page 936", "月光 abc", L"\u6708\u5149 abc"},
      {"named and numeric", "&quot;&#26149;&#x590F;&amp;lt;", L"\"\u6625\u590F&lt;"},
      {"characters 936 lacks", "&#48388;&#127925;", L"\uBD04\U0001F3B5"},
      {"no number means no character", "x&#0;y&#xD800;", L"x\uFFFDy\uFFFD"},
      {"not a reference", "a & b &nbsp; &#12a;", L"a & b &nbsp; &#12a;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeCharacterReferencesWide(c.text), c.expected);
  }
}

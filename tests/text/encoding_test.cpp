// Re-encoding into code page 936. UTF-8 and Big5 inputs are written as escaped bytes; the expected
// texts are literals, which are compiled to code page 936.
#include "text/encoding.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

using namespace std::string_literals;

namespace {

TEST(Utf8ToGbk, Table) {
  struct Row {
    std::string utf8, expected;
  };
  const Row rows[] = {
      {"", ""},
      {"abc", "abc"},
      {"\xE4\xB8\xAD\xE6\x96\x87", "中文"},
      {"<title>\xE6\xAD\x8C\xE5\x90\x8D</title>", "<title>歌名</title>"},
      {"\xC3\xA9", "\xA8\xA6"},  // é
      {"a\0b"s, "a\0b"s},
      // Characters code page 936 lacks become its default character.
      {"x\xE0\xB8\x81y", "x?y"},  // Thai ko kai
      // Malformed UTF-8 does not stop the conversion.
      {"\xFF\x61", "?a"},
      {"abc\xE4", "abc?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "utf8 \"" << row.utf8 << "\"");
    EXPECT_EQ(utf8ToGbk(row.utf8), row.expected);
  }
}

TEST(Utf8ToGbk, BuffersFitTheConversionNotTheAnsiReading) {
  // Read as code page 936, "\x81\x40" is one character, but as UTF-8 it is two malformed bytes
  // and gives two characters: a buffer sized by the ANSI reading would cut off the end.
  const std::string utf8 =
      "\x81\x40\x81\x40\x81\x40"
      "end";
  const Text gbk = utf8ToGbk(utf8);
  ASSERT_GE(gbk.size(), 3u);
  EXPECT_EQ(gbk.substr(gbk.size() - 3), "end");
  EXPECT_EQ(gbk.size(), 9u);  // one default character per malformed byte
}

TEST(Utf8ToGbk, LongText) {
  std::string utf8;
  Text expected;
  for (int i = 0; i < 100000; ++i) {
    utf8 += "\xE4\xB8\xAD\x61";
    expected += "中a";
  }
  EXPECT_EQ(utf8ToGbk(utf8), expected);
}

// Whether the system maps 臺 to 台 for simplified Chinese. Wine does not: it returns the text
// unchanged.
bool systemMapsToSimplified() {
  const wchar_t traditional[] = L"\u81FA";
  wchar_t mapped[4] = {};
  const int n = LCMapStringW(0x0804, LCMAP_SIMPLIFIED_CHINESE, traditional, 1, mapped, 4);
  return n == 1 && mapped[0] == L'\u53F0';
}

TEST(Big5ToGbkSimplified, ReEncodesAndMapsWhereTheSystemCan) {
  const bool maps = systemMapsToSimplified();
  if (!maps) {
    std::printf(
        "note: this system has no traditional-to-simplified mapping; only the re-encoding "
        "is checked\n");
  }
  struct Row {
    std::string big5, simplified, traditional;  // expected with and without the mapping
  };
  const Row rows[] = {
      {"", "", ""},
      {"abc", "abc", "abc"},
      {"\xA4\xA4\xA4\xE5", "中文", "中文"},
      // 臺灣 (trail bytes 'O' and 'W'), 國, 說, 體
      {"\xBB\x4F\xC6\x57", "台湾", "臺灣"},
      {"MV: \xBB\x4F\xC6\x57 (HD)", "MV: 台湾 (HD)", "MV: 臺灣 (HD)"},
      {"\xB0\xEA", "国", "國"},
      {"\xBB\xA1\xC5\xE9", "说体", "說體"},
      {"a\0b"s, "a\0b"s, "a\0b"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "big5 \"" << row.big5 << "\"");
    EXPECT_EQ(big5ToGbkSimplified(row.big5), maps ? row.simplified : row.traditional);
  }
}

TEST(Big5ToGbkSimplified, LoneLeadByteAtTheEnd) {
  const Text gbk = big5ToGbkSimplified("ab\xA4");
  ASSERT_GE(gbk.size(), 2u);
  EXPECT_EQ(gbk.substr(0, 2), "ab");
  EXPECT_LE(gbk.size(), 4u);
}

// The page form from which full titles are cut: what utf8ToGbk gives, but each character code
// page 936 lacks written as a decimal reference.
TEST(Utf8ToGbkKeepingOthers, Table) {
  struct Row {
    std::string utf8, expected;
  };
  const Row rows[] = {
      {"", ""},
      {"abc", "abc"},
      {"<title>\xE6\xAD\x8C\xE5\x90\x8D</title>", "<title>歌名</title>"},
      {"\xEB\xB4\x84", "&#48388;"},                       // 봄
      {"x\xE0\xB8\x81y", "x&#3585;y"},                    // Thai ko kai
      {"\xF0\x9F\x8E\xB5 \xE6\xAD\x8C", "&#127925; 歌"},  // U+1F3B5, a surrogate pair
      {"\xE3\x81\x86\xE3\x83\xBB", "う&#12539;"},         // kana 936 holds, and "・"
      {"\xC3\xA9", "\xA8\xA6"},                           // é: 936 holds it
      {"a\0b"s, "a\0b"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "utf8 \"" << row.utf8 << "\"");
    EXPECT_EQ(utf8ToGbkKeepingOthers(row.utf8), row.expected);
  }
}

TEST(WideForms, RoundTripsAndWhatCodePage936Holds) {
  EXPECT_EQ(utf8ToWide("\xEB\xB4\x84\xEB\x82\xA0"), L"\uBD04\uB0A0");
  EXPECT_EQ(gbkToWide("中文"), L"\u4E2D\u6587");
  EXPECT_EQ(wideToGbk(L"\u4E2D\u6587"), "中文");
  EXPECT_EQ(wideToGbk(L"a\uBD04"), "a?");
  EXPECT_TRUE(gbkHoldsAll(L""));
  EXPECT_TRUE(gbkHoldsAll(L"\u6708\u5149 abc \u3046"));  // 月光 abc う
  EXPECT_FALSE(gbkHoldsAll(L"\u6708\uBD04"));
  EXPECT_FALSE(gbkHoldsAll(L"\U0001F3B5"));
  EXPECT_TRUE(gbkHoldsAll(L"\u00E9"));
  EXPECT_FALSE(gbkHoldsAll(L"\u30FB"));  // the Japanese middle dot
  EXPECT_FALSE(gbkHoldsAll(L"?\uBD04?"));
}

}  // namespace

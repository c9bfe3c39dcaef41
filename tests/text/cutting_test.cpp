// Marker cutting: main cases, failure results and the double-byte rule, as tables.
//
// Literals here are compiled to code page 936. Characters used for the double-byte rule, with
// their bytes: 說 D5 66 (trail 'f'), 夾 8A 41 (trail 'A'), 奱 8A 61 (trail 'a'), 中 D6 D0.
#include "text/cutting.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

TEST(FindText, Table) {
  struct Row {
    std::string text, marker;
    int start;
    bool ignoreCase;
    int expected;
  };
  const Row rows[] = {
      {"abcabc", "c", 1, false, 3},
      {"abcabc", "c", 4, false, 6},
      {"abcabc", "c", 0, false, 3},
      {"abcabc", "c", -5, false, 3},
      {"abcabc", "c", 6, false, 6},
      {"abcabc", "c", 7, false, -1},
      {"abcabc", "c", 1000, false, -1},
      {"abcabc", "abc", 2, false, 4},
      {"ABC中文abc", "中文", 1, false, 4},
      {"ABC中文abc", "c", 1, false, 10},
      {"ABC中文abc", "c", 1, true, 3},
      {"ABC中文abc", "C", 4, true, 10},
      // Failure results.
      {"", "a", 1, false, -1},
      {"abc", "", 1, false, -1},
      {"", "", 1, false, -1},
      {"ab", "abc", 1, false, -1},
      {"abc", "abcd", 1, true, -1},
      // Double-byte rule: no match starts at a trail byte.
      {"說lv", "flv", 1, false, -1},
      {"說lv", "flv", 1, true, -1},
      {"說lv", "lv", 1, false, 3},
      {"x夾", "A", 1, false, -1},
      {"x夾", "a", 1, true, -1},
      {"x奱", "a", 1, false, -1},
      {"中中", "\xD0\xD6", 1, false, -1},
      {"中中", "中", 2, false, 3},  // a start at a trail byte moves to the next character
      {"中A", "A", 2, false, 3},
      // Ignoring case folds ASCII letters only; trail bytes compare exactly.
      {"夾", "奱", 1, true, -1},
      {"奱", "夾", 1, true, -1},
      {"夾", "夾", 1, true, 1},
      {"X夾Y", "x夾y", 1, true, 1},
      // A lone lead byte at the end is one character of its own; nothing reads past it.
      {"ab\xD6", "\xD6", 1, false, 3},
      {"ab\xD6", "\xD6\xD0", 1, false, -1},
      {"ab\xD6", "b\xD6\xD0", 1, true, -1},
      {"\xD6", "\xD6", 1, true, 1},
      // 0x80 and 0xFF are single bytes in code page 936.
      {"\x80\x61", "a", 1, false, 2},
      {"\xFF\x61", "a", 1, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "text \"" << row.text << "\" marker \"" << row.marker << "\" start "
                 << row.start << " ignoreCase " << row.ignoreCase);
    EXPECT_EQ(findText(row.text, row.marker, row.start, row.ignoreCase), row.expected);
  }
}

TEST(FindText, NulBytesAreOrdinaryBytes) {
  EXPECT_EQ(findText("a\0b\0c"s, "\0c"s), 4);
  EXPECT_EQ(findText("a\0b"s, "b"), 3);
}

TEST(TextBetween, Table) {
  struct Row {
    std::string text, left, right;
    bool caseSensitive;
    std::string expected;
  };
  const Row rows[] = {
      {"<a>x</a>", "<a>", "</a>", false, "x"},
      {"<a></a>", "<a>", "</a>", false, ""},
      {"pre[one]mid[two]", "[", "]", false, "one"},
      {"<meta property=\"og:title\" content=\"歌名 - 歌手\">", "og:title\" content=\"", "\"", false,
       "歌名 - 歌手"},
      // Case is ignored by default.
      {"<A>x</A>", "<a>", "</a>", false, "x"},
      {"<a>x</a>", "<A>", "</A>", false, "x"},
      {"<A>x</A>", "<a>", "</a>", true, ""},
      {"<A>x</A>", "<A>", "</A>", true, "x"},
      // Right marker only before the left one: empty.
      {"</a> <a>x", "<a>", "</a>", false, ""},
      // Failure results.
      {"", "<a>", "</a>", false, ""},
      {"<a>x</a>", "<b>", "</a>", false, ""},
      {"<a>x</a>", "", "</a>", false, ""},
      {"<a>x</a>", "<a>", "", false, ""},
      {"ab", "abc", "d", false, ""},
      {"ab", "a", "bcd", false, ""},
      // The right marker is searched after the end of the left one, never inside it.
      {"aXa", "aXa", "a", false, ""},
      // Double-byte rule.
      {"http://x/說lv.flv", "http", "flv", false, "://x/說lv."},
      {"<夾>1</夾>", "<奱>", "</奱>", false, ""},
      {"<奱>1</奱>", "<奱>", "</奱>", false, "1"},
      {"<中文>\xD6", "<中文>", "\xD6\xD0", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\" left \"" << row.left
                                    << "\" right \"" << row.right << "\"");
    EXPECT_EQ(textBetween(row.text, std::string_view(row.left), std::string_view(row.right),
                          row.caseSensitive),
              row.expected);
  }
}

TEST(TextBetween, QuoteWordStandsForADoubleQuoteAndIsWrittenBack) {
  const std::string page = "<meta property=\"og:title\" content=\"歌名\"/>";
  Text left = "og:title#引号 content=#引号";
  Text right = "#引号";
  EXPECT_EQ(textBetween(page, left, right), "歌名");
  EXPECT_EQ(left, "og:title\" content=\"");
  EXPECT_EQ(right, "\"");
  // The plain markers give the same result.
  EXPECT_EQ(textBetween(page, left, right), "歌名");

  // Written back even when nothing is found.
  Text missingLeft = "#引号nothing#引号";
  Text missingRight = "x#引号";
  EXPECT_EQ(textBetween(page, missingLeft, missingRight), "");
  EXPECT_EQ(missingLeft, "\"nothing\"");
  EXPECT_EQ(missingRight, "x\"");

  // Markers without it are left as they are; the by-value overload leaves the caller's text alone.
  Text plainLeft = "<meta";
  Text plainRight = "/>";
  EXPECT_EQ(textBetween(page, plainLeft, plainRight), page.substr(5, page.size() - 7));
  EXPECT_EQ(plainLeft, "<meta");
  const std::string constLeft = "content=#引号";
  EXPECT_EQ(textBetween(page, std::string_view(constLeft), std::string_view("#引号")), "歌名");
  EXPECT_EQ(constLeft, "content=#引号");
}

TEST(TextAfterLast, Table) {
  struct Row {
    std::string text, marker;
    bool ignoreCase;
    std::string expected;
  };
  const Row rows[] = {
      {"http://www.example.com/mv/v/4a1b2c3d", "/", false, "4a1b2c3d"},
      {"a/b/c", "/", false, "c"},
      {"a--b--c", "--", false, "c"},
      {"aXbxc", "x", false, "c"},
      {"aXbxc", "X", false, "bxc"},
      {"axbXc", "x", true, "c"},
      {"axbXc", "X", true, "c"},
      // Failure results (and a marker at the very end leaves nothing after it).
      {"4a1b2c3d", "/", false, ""},
      {"a/b/", "/", false, ""},
      {"", "/", false, ""},
      {"abc", "", false, ""},
      {"ab", "abc", false, ""},
      // Double-byte rule: the 'f' inside 說 is not an occurrence.
      {"f說", "f", false, "說"},
      {"a夾b", "A", false, ""},
      {"a夾b", "a", true, "夾b"},
      {"ab\xD6", "\xD6", false, ""},
      {"ab\xD6", "b", false, "\xD6"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "text \"" << row.text << "\" marker \"" << row.marker
                                    << "\" ignoreCase " << row.ignoreCase);
    EXPECT_EQ(textAfterLast(row.text, row.marker, row.ignoreCase), row.expected);
  }
}

TEST(TextBefore, Table) {
  struct Row {
    std::string text, marker;
    int start;
    bool ignoreCase;
    std::string expected;
  };
  const Row rows[] = {
      {"name=value; path=/", ";", 1, false, "name=value"},
      {"a;b;c", ";", 1, false, "a"},
      {"a;b;c", ";", 3, false, "a;b"},  // from position 1, not from the start
      {"a;b;c", ";", 0, false, "a"},
      {"a;b;c", ";", -3, false, "a"},
      {"abCd", "c", 1, false, ""},
      {"abCd", "c", 1, true, "ab"},
      {"中文;x", ";", 1, false, "中文"},
      // Failure results (and a marker at position 1 leaves nothing before it).
      {"a;b;c", ";", 5, false, ""},
      {"a;b;c", ";", 100, false, ""},
      {";abc", ";", 1, false, ""},
      {"", ";", 1, false, ""},
      {"abc", "", 1, false, ""},
      {"ab", "abc", 1, false, ""},
      // Double-byte rule.
      {"說f;", "f", 1, false, "說"},
      {"夾a", "A", 1, true, "夾"},
      {"ab\xD6", "\xD6\xD0", 1, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "text \"" << row.text << "\" marker \"" << row.marker << "\" start "
                 << row.start << " ignoreCase " << row.ignoreCase);
    EXPECT_EQ(textBefore(row.text, row.marker, row.start, row.ignoreCase), row.expected);
  }
}

TEST(BytesBetween, Table) {
  struct Row {
    std::string bytes, left, right, expected;
  };
  const Row rows[] = {
      {"x=http://he.example.com/a.flv&y", "http://he.", "flv", "example.com/a."},
      {"http://he.a.flv http://he.b.flv", "http://he.", "flv", "a."},
      {"\0\1http://he.\0b\0flv\0"s, "http://he.", "flv", "\0b\0"s},
      {"a\0b\0c"s, "\0"s, "\0"s, "b"},
      // Always exact: no case rule, no quote word.
      {"HTTP://HE.a.flv", "http://he.", "flv", ""},
      {"http://he.a.FLV", "http://he.", "flv", ""},
      {"say \"hi\"", "#引号", "#引号", ""},
      {"say #引号hi#引号", "#引号", "#引号", "hi"},
      // Byte sets are raw bytes (often UTF-8): every byte offset counts, there is no double-byte
      // rule. Read as code page 936, the UTF-8 of 中 (E4 B8 AD) would pair AD with the 'h'.
      {"\xE4\xB8\xADhttp://he.abc.flv", "http://he.", "flv", "abc."},
      {"說lv", "f", "v", "l"},
      // Failure results.
      {"", "http://he.", "flv", ""},
      {"flv http://he.a", "http://he.", "flv", ""},
      {"abc", "", "c", ""},
      {"abc", "a", "", ""},
      {"ab", "abc", "c", ""},
      {"ab", "a", "bcd", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "bytes \"" << row.bytes << "\" left \"" << row.left
                                    << "\" right \"" << row.right << "\"");
    EXPECT_EQ(bytesBetween(row.bytes, row.left, row.right), row.expected);
  }
}

TEST(Cutting, NeverReadsPastItsInputs) {
  // Views into a larger buffer: a match may only use bytes inside the view.
  const std::string buffer = "abc\xD6\xD0tail";
  const std::string_view text(buffer.data(), 4);  // "abc" and a lone lead byte
  EXPECT_EQ(findText(text, "\xD6\xD0"), -1);
  EXPECT_EQ(findText(text, "\xD6"), 4);
  EXPECT_EQ(findText(text, "c\xD6t"), -1);
  EXPECT_EQ(textBetween(text, std::string_view("a"), std::string_view("\xD6\xD0")), "");
  EXPECT_EQ(textAfterLast(text, "\xD6\xD0"), "");
  EXPECT_EQ(textBefore(text, "\xD6\xD0"), "");
  EXPECT_EQ(bytesBetween(text, "a", "\xD6\xD0"), "");
  const std::string_view marker(buffer.data() + 1, 2);  // "bc"
  EXPECT_EQ(findText(std::string_view(buffer.data(), 2), marker), -1);
}

}  // namespace

// The regular-expression matcher on the system's "VBScript.RegExp": which texts `allBetween` finds
// between literal markers, the escaping of markers, and COM's state on the calling thread.
#include "text/regex_matcher.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <thread>

namespace {

struct BetweenCase {
  const char* name;
  const char* subject;
  const char* left;
  const char* right;
  TextArray expected;
};

const BetweenCase betweenCases[] = {
    {"three spans on three lines, in page order",
     "<li><span name=\"title\">星河漫游</span></li>\n<li><span "
     "name=\"title\">老电影里的歌</span></li>\n"
     "<li><span name=\"title\">月光下的凤尾竹</span></li>\n",
     "<span name=\"title\">",
     "</span>",
     {"星河漫游", "老电影里的歌", "月光下的凤尾竹"}},
    // Unescaped, "(b)" would be a group matching "b" and "[x]" a class matching one "x".
    {"round and square brackets are literal",
     "ab[x]c (b)[x]=1; (b)[x]=2;",
     "(b)[x]=",
     ";",
     {"1", "2"}},
    {"quantifier and brace characters are literal",
     "a+b?c*{2}=7; aab=8;",
     "a+b?c*{2}=",
     ";",
     {"7"}},
    {"the lazy group stops at the first right marker",
     "<b>一</b>二</b> <b>三</b>",
     "<b>",
     "</b>",
     {"一", "三"}},
    {"case is ignored",
     "<SPAN NAME=\"Title\">Abc</SPAN> <span name=\"title\">d</span>",
     "<span name=\"title\">",
     "</span>",
     {"Abc", "d"}},
    {"a line feed between the markers prevents a match",
     "<span name=\"title\">上\n下</span> <span name=\"title\">整</span>",
     "<span name=\"title\">",
     "</span>",
     {"整"}},
    {"an empty text between the markers is an entry", "<i></i><i>x</i>", "<i>", "</i>", {"", "x"}},
    {"no marker, no entry", "nothing here", "<i>", "</i>", {}},
    {"a dot in a marker matches any character", "a1b a.b", "a", "b", {"1", "."}},
    // Lines are cut after their last right marker before the engine sees them: what follows it,
    // left markers included, can never end a match.
    {"left markers after the last right marker of a line",
     "<i>1</i><i><i><i>\n<i><i>2</i>x\r\n<i>3</I><i>",
     "<i>",
     "</i>",
     {"1", "<i>2", "3"}},
    {"a line of left markers only", "<i><i><i><i>\n<i>4</i>", "<i>", "</i>", {"4"}},
    {"a right marker before every left marker of a line", "</i><i><i>\n</i>", "<i>", "</i>", {}},
    {"a right marker that is only the trail byte of a character elsewhere",
     "<i>1AB<i>2\x81"
     "AB",
     "<i>",
     "AB",
     {"1"}},
};

TEST(RegexMatcherTest, AllBetweenFindsEveryTextBetweenTheMarkers) {
  for (const BetweenCase& c : betweenCases) {
    TextArray result{"old entry"};
    const int count = allBetween(c.subject, c.left, c.right, result);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
  }
}

TEST(RegexMatcherTest, AllBetweenAppliesMaximumLengthPrefixAndSuffix) {
  TextArray result;
  EXPECT_EQ(allBetween("<i>1</i><i>22</i><i>333</i>", "<i>", "</i>", result, 2, "[", "]"), 2);
  EXPECT_EQ(result, (TextArray{"[1]", "[22]"}));
  // Length is counted in bytes of code page 936: "一二" is four.
  EXPECT_EQ(allBetween("<i>一二</i><i>三</i>", "<i>", "</i>", result, 3), 1);
  EXPECT_EQ(result, TextArray{"三"});
}

TEST(RegexMatcherTest, EscapeTableAndDoubleByteAwareReplacement) {
  EXPECT_EQ(escapeRegexLiteral("?*+[](){}"), "\\?\\*\\+\\[\\]\\(\\)\\{\\}");
  EXPECT_EQ(escapeRegexLiteral(".^$|\\"), ".^$|\\");
  // "\x81[" is one code page 936 character whose trail byte is '[': it must stay whole.
  EXPECT_EQ(escapeRegexLiteral("\x81[[x]"), "\x81[\\[x\\]");
  EXPECT_EQ(replacePairs("Abc abc", {{"ABC", "x"}, {"x x", "y"}, {"", "z"}}), "y");
}

TEST(RegexMatcherTest, MatcherGivesGroupsOfEachMatchAndNothingOutOfRange) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.execute("(\\d)-(\\w+)", "1-ab 2-cd"));
  EXPECT_EQ(matcher.matchCount(), 2);
  EXPECT_EQ(matcher.subMatch(2, 1), "2");
  EXPECT_EQ(matcher.subMatch(2, 2), "cd");
  EXPECT_EQ(matcher.subMatch(3, 1), "");
  EXPECT_EQ(matcher.subMatch(1, 3), "");
  EXPECT_EQ(matcher.subMatch(0, 1), "");
  // Case-sensitive and not global.
  ASSERT_TRUE(matcher.execute("a(.)", "Ax ay az", true, true, false));
  EXPECT_EQ(matcher.matchCount(), 1);
  EXPECT_EQ(matcher.subMatch(1, 1), "y");
  // A rejected pattern leaves no collection behind.
  EXPECT_FALSE(matcher.execute("(", "((("));
  EXPECT_EQ(matcher.matchCount(), 0);
}

// COM is left on the calling thread as it was found: balanced on a fresh thread, and untouched on
// a thread that is already in the multithreaded apartment (there CoInitialize fails and must not
// be undone).
TEST(RegexMatcherTest, ComStateOfTheCallingThreadIsLeftAsFound) {
  std::thread fresh([] {
    TextArray result;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(allBetween("<i>a</i>", "<i>", "</i>", result), 1);
    // Not initialised any more: a first initialisation here says S_OK.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(again, S_OK);
    if (SUCCEEDED(again)) CoUninitialize();
  });
  fresh.join();

  std::thread multithreaded([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    TextArray result;
    EXPECT_EQ(allBetween("<i>a</i><i>b</i>", "<i>", "</i>", result), 2);
    // Still in the multithreaded apartment: a further initialisation of that kind says S_FALSE.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) CoUninitialize();
    CoUninitialize();
  });
  multithreaded.join();
}

}  // namespace

namespace {

// Many left markers and no right marker after them on one long line: unchecked, the lazy group
// scans to the line's end once per left marker. The figures show the scan now stays linear.
TEST(RegexMatcherHostile, ALongLineOfLeftMarkersWithoutARightMarkerIsCheap) {
  const std::string items =
      "<li><span name=\"videoId\">1001</span></li>\n<li><span name=\"videoId\">1002</span></li>\n";
  const std::string unit = "<span name=\"videoId\"><span name=\"title\">";
  for (std::size_t bytes : {std::size_t(64) << 10, std::size_t(15) << 20}) {
    std::string page = items + "</span>";
    while (page.size() < items.size() + bytes) page += unit;
    page += "\n";
    TextArray found;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(allBetween(page, "<span name=\"videoId\">", "</span>", found), 2);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(found, (TextArray{"1001", "1002"}));
    std::printf("[ figure   ] a hostile line of %zu KB: allBetween took %llu ms\n", bytes >> 10,
                elapsed);
  }
  // The engine alone over the uncut line, for comparison (kept small: it grows with the square).
  for (std::size_t bytes : {std::size_t(8) << 10, std::size_t(16) << 10}) {
    std::string page = "</span>";
    while (page.size() < bytes) page += unit;
    RegexMatcher matcher;
    const ULONGLONG start = GetTickCount64();
    ASSERT_TRUE(matcher.execute("<span name=\"videoId\">(.*?)</span>", page));
    EXPECT_EQ(matcher.matchCount(), 0);
    std::printf("[ figure   ] the engine alone over an uncut hostile line of %zu KB: %llu ms\n",
                bytes >> 10, GetTickCount64() - start);
  }
}

}  // namespace

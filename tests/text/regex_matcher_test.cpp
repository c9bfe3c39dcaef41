// The regular-expression matcher on the system's "VBScript.RegExp": which texts `allBetween` finds
// between literal markers, the escaping of markers, and COM's state on the calling thread.
#include "text/regex_matcher.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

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
     "<li><span name=\"title\">星河漫游</span></li>\n<li><span name=\"title\">老电影里的歌</span></li>\n"
     "<li><span name=\"title\">月光下的凤尾竹</span></li>\n",
     "<span name=\"title\">", "</span>", {"星河漫游", "老电影里的歌", "月光下的凤尾竹"}},
    // Unescaped, "(b)" would be a group matching "b" and "[x]" a class matching one "x".
    {"round and square brackets are literal", "ab[x]c (b)[x]=1; (b)[x]=2;", "(b)[x]=", ";", {"1", "2"}},
    {"quantifier and brace characters are literal", "a+b?c*{2}=7; aab=8;", "a+b?c*{2}=", ";", {"7"}},
    {"the lazy group stops at the first right marker", "<b>一</b>二</b> <b>三</b>", "<b>", "</b>",
     {"一", "三"}},
    {"case is ignored", "<SPAN NAME=\"Title\">Abc</SPAN> <span name=\"title\">d</span>",
     "<span name=\"title\">", "</span>", {"Abc", "d"}},
    {"a line feed between the markers prevents a match",
     "<span name=\"title\">上\n下</span> <span name=\"title\">整</span>", "<span name=\"title\">",
     "</span>", {"整"}},
    {"an empty text between the markers is an entry", "<i></i><i>x</i>", "<i>", "</i>", {"", "x"}},
    {"no marker, no entry", "nothing here", "<i>", "</i>", {}},
    {"a dot in a marker matches any character", "a1b a.b", "a", "b", {"1", "."}},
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

// File names from page titles: nothing a title holds may lead out of the folder, name a device or
// overwrite another file.
#include <gtest/gtest.h>

#include <windows.h>

#include "download/file_names.h"
#include "download_test_util.h"

TEST(SafeFileTitle, CleansWhatAWindowsFileNameCannotHold) {
  struct Case {
    std::string title, fallback, expected;
  };
  const std::vector<Case> cases = {
      {"星河漫游（现场版）", "", "星河漫游（现场版）"},
      {"爱/恨\\交织: 谁*说?\"真\"<心>|话", "", "爱_恨_交织_ 谁_说__真__心__话"},
      {"..\\..\\Windows\\evil", "", ".._.._Windows_evil"},
      {"a\tb\x01"
       "c",
       "", "a_b_c"},
      {"  spaced out. . ", "", "spaced out"},
      {"CON", "", "CON_"},
      {"con", "", "con_"},
      {"Nul.txt", "", "Nul_.txt"},
      {"aux.flv", "", "aux_.flv"},
      {"COM1", "", "COM1_"},
      {"lpt9 ", "", "lpt9_"},
      {"CONSOLE", "", "CONSOLE"},
      {"COM10", "", "COM10"},
      {"", "1009", "1009"},
      {"...", "1009", "1009"},
      {"", "", "video"},
      {"", "a/b", "a_b"},
  };
  for (const Case& c : cases) EXPECT_EQ(safeFileTitle(c.title, c.fallback), c.expected) << c.title;
}

TEST(SafeFileTitle, KeepsDoubleByteCharactersWhoseSecondByteLooksLikeASeparator) {
  // "表" is B1 ED, "\xD5\x5C" and "\xDD\x7C" are characters whose trail bytes are '\' and '|'.
  const std::string title =
      "\xD5\x5C"
      "\xDD\x7C"
      "表";
  EXPECT_EQ(safeFileTitle(title), title);
}

TEST(SafeFileTitle, BoundsTheLengthAtACharacterBoundary) {
  std::string longTitle;
  for (int i = 0; i < 100; ++i) longTitle += "长";
  const std::string name = safeFileTitle(longTitle);
  EXPECT_LE(name.size(), maxTitleBytes);
  EXPECT_GE(name.size(), maxTitleBytes - 1);
  EXPECT_EQ(name.size() % 2, 0u);
  EXPECT_EQ(longTitle.compare(0, name.size(), name), 0);
  // A cut that ends in blanks or dots is trimmed again.
  const std::string padded = std::string(maxTitleBytes - 2, 'x') + " .tail";
  EXPECT_EQ(safeFileTitle(padded), std::string(maxTitleBytes - 2, 'x'));
}

TEST(SafeFileTitle, EveryCleanedTitleMakesAFileInsideTheFolder) {
  dltest::TempFolder folder;
  for (const std::string title : {"CON", "a/b", "..", "x:y", "NUL", "aux.flv", "c:\\windows\\x"}) {
    const std::string path = folder.file(safeFileTitle(title, "id") + ".flv");
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << title;
    CloseHandle(file);
  }
  EXPECT_EQ(dltest::folderEntries(folder.path).size(), 7u);
}

TEST(FreeFilePath, PicksTheFirstFreeNumberedName) {
  dltest::TempFolder folder;
  const auto touch = [&](const std::string& name) {
    CloseHandle(
        CreateFileA(folder.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  };
  EXPECT_EQ(freeFilePath(folder.file("歌.flv")), folder.file("歌.flv"));
  touch("歌.flv");
  EXPECT_EQ(freeFilePath(folder.file("歌.flv")), folder.file("歌 (2).flv"));
  // A partial file is continued under its name, so it does not take it.
  touch("歌 (2).flv.part");
  touch("歌 (2).flv.resume");
  EXPECT_EQ(freeFilePath(folder.file("歌.flv")), folder.file("歌 (2).flv"));
  touch("歌 (2).flv");
  EXPECT_EQ(freeFilePath(folder.file("歌.flv")), folder.file("歌 (3).flv"));
  touch("新歌.flv.part");
  EXPECT_EQ(freeFilePath(folder.file("新歌.flv")), folder.file("新歌.flv"));
}

// The same rules on full UTF-16 titles: Hangul, kana, a surrogate pair and 936 characters are
// kept, what a file name cannot hold goes, and the length is counted as code page 936 counts it.
TEST(SafeWideFileTitle, CleansWhatAWindowsFileNameCannotHold) {
  const std::wstring korean =
      L"\uBD04\uB0A0\uC758 \uB178\uB798 - \uAC00\uC218\uACBD";  // 봄날의 노래 - 가수경
  std::wstring longKorean;
  for (int i = 0; i < 60; ++i) longKorean += L"\uBD04";
  struct Case {
    std::wstring title, fallback, expected;
  };
  const std::vector<Case> cases = {
      {korean, L"", korean},
      {L"\u591C\u660E\u3051\u30FB\u3055\u304F\u3089", L"",
       L"\u591C\u660E\u3051\u30FB\u3055\u304F\u3089"},
      {L"Love \uC0AC\uB791 \u611B / \u30DF?\"x\"<y>|z:*", L"",
       L"Love \uC0AC\uB791 \u611B _ \u30DF__x__y__z__"},
      {L"..\\..\\\uBD04", L"", L".._.._\uBD04"},
      {L"a\tb\x01"
       L"c\uBD04",
       L"", L"a_b_c\uBD04"},
      {L"  \uBD04 . . ", L"", L"\uBD04"},
      {L"\U0001F3B5 \uBD04", L"", L"\U0001F3B5 \uBD04"},  // a surrogate pair stays whole
      {L"a\xD800"
       L"b\xDC00",
       L"", L"a_b_"},  // lone surrogates are no characters
      {L"CON", L"", L"CON_"},
      {L"nul.\uBD04", L"", L"nul_.\uBD04"},
      {L"COM1 ", L"", L"COM1_"},
      {L"\uBD04CON", L"", L"\uBD04CON"},
      {L"", L"1014", L"1014"},
      {L" . ", L"", L"video"},
      // 60 Hangul count 120 against the bound of maxTitleBytes: 48 are kept.
      {longKorean, L"", longKorean.substr(0, maxTitleBytes / 2)},
      {std::wstring(maxTitleBytes - 1, L'x') + L"\uBD04", L"",
       std::wstring(maxTitleBytes - 1, L'x')},
      {std::wstring(maxTitleBytes - 2, L'x') + L"\U0001F3B5", L"",
       std::wstring(maxTitleBytes - 2, L'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "title of " << c.title.size() << " units, first "
                                    << (c.title.empty() ? 0 : static_cast<int>(c.title[0])));
    EXPECT_EQ(safeWideFileTitle(c.title, c.fallback), c.expected);
  }
}

// A title code page 936 holds is named by the code page 936 rules, exactly as before; any other
// by its full UTF-16 title.
TEST(FileTitleFor, TodaysNameForA936TitleTheFullNameOtherwise) {
  const struct {
    const char* name;
    Text title;
    std::wstring wideTitle;
    Text fallback;
    std::wstring expected;
  } cases[] = {
      {"936 title", "月光下的凤尾竹", L"\u6708\u5149\u4E0B\u7684\u51E4\u5C3E\u7AF9", "",
       L"\u6708\u5149\u4E0B\u7684\u51E4\u5C3E\u7AF9"},
      {"936 title without a record", "爱/恨", L"", "", L"\u7231_\u6068"},
      {"empty 936 title", "", L"", "1009", L"1009"},
      {"Korean", "??? ?? - ???", L"\uBD04\uB0A0\uC758 \uB178\uB798 - \uAC00\uC218\uACBD", "",
       L"\uBD04\uB0A0\uC758 \uB178\uB798 - \uAC00\uC218\uACBD"},
      {"Korean with forbidden characters", "?/?", L"\uBD04/\uB0A0", "", L"\uBD04_\uB0A0"},
      {"only forbidden characters", "??", L"?\uBD04", "1014", L"_\uBD04"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fileTitleFor(c.title, c.wideTitle, c.fallback), c.expected);
  }
}

// Every cleaned wide title makes a file inside the folder under exactly that name, and two
// Korean titles of the same length get two names, not a " (2)".
TEST(SafeWideFileTitle, EveryCleanedTitleMakesAFileOfThatNameInsideTheFolder) {
  dltest::TempFolder folder;
  const std::wstring base = testsupport::widen(folder.path) + L"\\";
  std::vector<std::wstring> names;
  for (const wchar_t* title : {L"\uBD04\uB0A0\uC758 \uB178\uB798 - \uAC00\uC218\uACBD",
                               L"\uC5EC\uB984\uC758 \uB178\uB798 - \uAC00\uC218\uACBD",
                               L"\u591C\u660E\u3051\u30FB\u3055\u304F\u3089", L"CON\uBD04",
                               L"nul.\uBD04", L"a/\uBD04", L"\U0001F3B5", L"\uBD04. "}) {
    const std::wstring name = safeWideFileTitle(title, L"id") + L".flv";
    const std::wstring path = freeFilePath(base + name);
    ASSERT_EQ(path, base + name);
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << names.size();
    CloseHandle(file);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(testsupport::wideFolderEntries(testsupport::widen(folder.path)), names);
  // A real collision, and only that, gets the next number.
  EXPECT_EQ(freeFilePath(base + names[0]),
            base + names[0].substr(0, names[0].size() - 4) + L" (2).flv");
}

// Invisible format characters (the bidirectional controls among them, which make a name read
// backwards in Explorer) become "_"; COM and LPT with a superscript digit are devices too.
TEST(SafeWideFileTitle, InvisibleFormatCharactersAndSuperscriptDevicesAreMadeHarmless) {
  const struct {
    const wchar_t* title;
    const wchar_t* expected;
  } cases[] = {
      {L"\uBD04\u202Evlf.exe", L"\uBD04_vlf.exe"},  // right-to-left override
      {L"a\u202Ab\u202Bc\u202Cd\u202De", L"a_b_c_d_e"},
      {L"a\u2066b\u2067c\u2068d\u2069e", L"a_b_c_d_e"},
      {L"a\u200Bb\u200Ec\u200Fd\uFEFFe\u2060f\u061Cg", L"a_b_c_d_e_f_g"},
      {L"COM\u00B9", L"COM\u00B9_"},
      {L"lpt\u00B2.\uBD04", L"lpt\u00B2_.\uBD04"},
      {L"COM\u00B3 ", L"COM\u00B3_"},
      {L"COM\u2074", L"COM\u2074"},  // no device
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "title of " << std::wcslen(c.title) << " units");
    EXPECT_EQ(safeWideFileTitle(c.title), c.expected);
  }
}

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
      {"a\tb\x01" "c", "", "a_b_c"},
      {"  spaced out. . ", "", "spaced out"},
      {"CON", "", "CON_"},
      {"con", "", "con_"},
      {"Nul.txt", "", "Nul_.txt"}, {"aux.flv", "", "aux_.flv"},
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
  const std::string title = "\xD5\x5C" "\xDD\x7C" "表";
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
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << title;
    CloseHandle(file);
  }
  EXPECT_EQ(dltest::folderEntries(folder.path).size(), 7u);
}

TEST(FreeFilePath, PicksTheFirstFreeNumberedName) {
  dltest::TempFolder folder;
  const auto touch = [&](const std::string& name) {
    CloseHandle(CreateFileA(folder.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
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

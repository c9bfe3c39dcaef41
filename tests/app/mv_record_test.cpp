// The record of one MV: its title yields the code page 936 form the program's texts keep and the
// whole UTF-16 form, and its video's file name keeps today's code page 936 bytes wherever code
// page 936 holds the title.
#include <gtest/gtest.h>

#include "app/mv_record.h"
#include "text/encoding.h"

namespace {

const Text folder = "C:\\程序\\mv";

TEST(MvTitleTest, YieldsBothFormsAndSaysWhenTheWholeOneIsNeeded) {
  const std::wstring korean = L"\uBD04\uB0A0\uC758 \uB178\uB798";
  const std::wstring mixed = L"\uBD04 月光";
  struct Case {
    const char* name;
    MvTitle title;
    Text gbk;
    std::wstring wide;
    bool needsWide;
  };
  const Case cases[] = {
      {"936 holds it", MvTitle("月光下的凤尾竹", L"月光下的凤尾竹"), "月光下的凤尾竹",
       L"月光下的凤尾竹", false},
      {"no whole form known", MvTitle("月光"), "月光", L"月光", false},
      {"Korean", MvTitle(wideToGbk(korean), korean), wideToGbk(korean), korean, true},
      {"mixed", MvTitle(wideToGbk(mixed), mixed), wideToGbk(mixed), mixed, true},
      {"empty", MvTitle(), "", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.title.gbk(), c.gbk);
    EXPECT_EQ(c.title.wide(), c.wide);
    EXPECT_EQ(c.title.needsWide(), c.needsWide);
  }
}

TEST(VideoFileTest, ATitle936HoldsKeepsItsBytesAndAnotherIsNamedWhole) {
  const std::wstring korean = L"\uBD04\uB0A0\uC758 \uB178\uB798";
  struct Case {
    const char* name;
    MvTitle title;
    Text untitledName;
    std::wstring file;  // the name after the folder
  };
  const Case cases[] = {
      {"936 holds it", MvTitle("月光下的凤尾竹", L"月光下的凤尾竹"), "1001", L"月光下的凤尾竹.flv"},
      {"Korean", MvTitle(wideToGbk(korean), korean), "1001", korean + L".flv"},
      {"forbidden characters", MvTitle("a/b:c", L"a/b:c"), "", L"a_b_c.flv"},
      {"untitled, named by its id", MvTitle(), "1009", L"1009.flv"},
      {"untitled, no name given", MvTitle(), "", L"video.flv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalFileName file = videoFileOf(c.title, folder, c.untitledName);
    EXPECT_EQ(file.wide(), gbkToWide(folder) + L"\\" + c.file);
    if (!c.title.needsWide()) EXPECT_EQ(file.gbk(), folder + "\\" + wideToGbk(c.file));
  }
}

}  // namespace

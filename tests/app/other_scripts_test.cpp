// Titles code page 936 cannot hold (Korean, Japanese, mixed) in a real main window against the
// demo site: listed whole (the row's text read in UTF-16 from the real list), shown whole in
// `标签4` while downloading, drawn as glyphs by the skin, and saved under the exact name with the
// exact bytes. A title code page 936 holds keeps every byte the program writes as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>

#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app/row_records.h"
#include "batch_window_fixture.h"
#include "download/download_files.h"
#include "download/file_names.h"
#include "site/media.h"
#include "site/pages.h"
#include "skin/controls/label_skin.h"
#include "skin/support/skin_test_support.h"
#include "support/files.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

namespace {

constexpr int otherScripts[] = {ids::korean, ids::japanese, ids::mixed};

std::wstring wideTitle(int id) { return utf8ToWide(findDemoMv(id)->title); }

// The best kind of link an MV offers (the first row of a single parse, a batch's only row).
LinkKind bestKind(int id) {
  for (LinkKind kind : allLinkKinds)
    if (findDemoMv(id)->offers(kind)) return kind;
  return LinkKind::flv;
}

std::string mediaOf(int id) {
  const LinkKind kind = bestKind(id);
  return mediaBytes(id, kind, 0, static_cast<std::size_t>(mediaSize(*findDemoMv(id), kind)));
}

// The text `标签4` holds, in UTF-16, as the window keeps it.
std::wstring label4Text() {
  wchar_t text[512] = {};
  InternalGetWindowText(标签4, text, 512);
  return text;
}

class OtherScriptsTest : public BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    // Slow enough that every title is on show for a while during its download.
    SiteKnobs knobs = site.knobs();
    knobs.mediaBytesPerSecond = 128 * 1024;
    site.setKnobs(knobs);
  }
  std::wstring mvFolderW() const { return testsupport::widen(mvFolder()); }
  // Closing boxes of download runs seen so far.
  std::size_t runsEnded() const {
    const std::vector<SeenMessageBox> seen = boxes.seen();
    return static_cast<std::size_t>(
        std::count_if(seen.begin(), seen.end(),
                      [](const SeenMessageBox& box) { return box.caption == "信息："; }));
  }
  // Waits for the end of the run started after `endedBefore` runs, noting every title `标签4`
  // showed while it was under way.
  std::vector<std::wstring> titlesShownUntilRunEnd(std::size_t endedBefore) {
    std::vector<std::wstring> shown;
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
          const bool ended = runsEnded() > endedBefore;
          if (!ended && !IsWindowEnabled(按钮3)) {
            const std::wstring title = label4Text();
            if (shown.empty() || shown.back() != title) shown.push_back(title);
          }
          return ended && IsWindowEnabled(按钮3);
        },
        60000));
    return shown;
  }
};

}  // namespace

TEST_F(OtherScriptsTest, ASingleParseListsShowsAndSavesTheFullTitle) {
  setCurrentPage(0);
  std::vector<std::wstring> saved;
  for (int id : otherScripts) {
    SCOPED_TRACE(id);
    const std::wstring title = wideTitle(id);
    ASSERT_FALSE(gbkHoldsAll(title));
    ASSERT_TRUE(parse(mvAddress(id)));
    const int rows = listRowCount(超级列表框2);
    ASSERT_GT(rows, 0);
    for (int row = 0; row < rows; ++row) {
      EXPECT_EQ(listCellWide(超级列表框2, row, 1), title);
      EXPECT_EQ(listRowRecord(超级列表框2, row)->title.wide(), title);
      // The program's own texts keep the code page 936 form.
      EXPECT_EQ(listCell(超级列表框2, row, 1), wideToGbk(title));
    }
    const std::size_t endedBefore = runsEnded();
    doubleClickRow(0);
    const std::vector<std::wstring> shown = titlesShownUntilRunEnd(endedBefore);
    EXPECT_EQ(boxes.seen().back().text, "下载完毕!");
    EXPECT_EQ(shown, std::vector<std::wstring>{title});
    EXPECT_EQ(testsupport::readWideFile(mvFolderW() + L"\\" + title + L".flv"), mediaOf(id));
    saved.push_back(title + L".flv");
  }
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(testsupport::wideFolderEntries(mvFolderW()), saved);
}

// A playlist of Korean, Japanese and mixed titles beside a Chinese one: every row lists its full
// title, every download shows it and is saved under it, the two Korean titles of the same length
// included (no " (2)"); the links file keeps nothing of the saved videos.
TEST_F(OtherScriptsTest, ABatchListsShowsAndSavesTheFullTitles) {
  setCurrentPage(1);
  startBatch(site.pageUrl("playlist-scripts"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("playlist-scripts");
  const int rowCount = listRowCount(超级列表框1);
  ASSERT_EQ(rowCount, static_cast<int>(ids.size()));
  std::set<std::wstring> expectedTitles, listedTitles;
  for (int id : ids) expectedTitles.insert(wideTitle(id));
  for (int row = 0; row < rowCount; ++row) {
    listedTitles.insert(listCellWide(超级列表框1, row, 1));
    EXPECT_EQ(listRowRecord(超级列表框1, row)->title.wide(), listCellWide(超级列表框1, row, 1))
        << row;
  }
  EXPECT_EQ(listedTitles, expectedTitles);
  // The rows as the code page 936 readers see them are the page's code page 936 titles.
  EXPECT_EQ(sortedRows(rows()), sortedRows(expectedRows(ids)));

  for (int row = 0; row < rowCount; ++row) listSelectRow(超级列表框1, row, true);
  testsupport::pumpMessages();
  std::vector<std::wstring> inRowOrder;
  for (int row = 0; row < rowCount; ++row) inRowOrder.push_back(listCellWide(超级列表框1, row, 1));
  PostMessageA(按钮3, BM_CLICK, 0, 0);
  const std::vector<std::wstring> shown = titlesShownUntilRunEnd(0);
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_EQ(shown, inRowOrder);

  std::vector<std::wstring> expectedFiles;
  for (int id : ids) {
    const std::wstring file = wideTitle(id) + L".flv";
    expectedFiles.push_back(file);
    EXPECT_EQ(testsupport::readWideFile(mvFolderW() + L"\\" + file), mediaOf(id)) << id;
  }
  std::sort(expectedFiles.begin(), expectedFiles.end());
  EXPECT_EQ(testsupport::wideFolderEntries(mvFolderW()), expectedFiles);
  EXPECT_EQ(testsupport::readFile(linksFilePath()), "");  // every video saved
}

// A title code page 936 holds: the same name on disk, the same label text and the same settings
// file bytes as the code page 936 program wrote; the saved video leaves the links file empty.
TEST_F(OtherScriptsTest, ATitleCodePage936HoldsWritesTheSameBytesAsBefore) {
  site.setKnobs(SiteKnobs{});  // its video is large; no title needs watching here
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::plain)));
  const std::string title = gbkTitle(ids::plain);
  ASSERT_EQ(title, "月光下的凤尾竹");
  EXPECT_EQ(listCell(超级列表框2, 0, 1), title);
  doubleClickRow(0);
  titlesShownUntilRunEnd(0);
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_EQ(windowText(标签4), title);
  // The name in code page 936 bytes, as the narrow file functions list it.
  EXPECT_EQ(testsupport::folderEntries(mvFolder()),
            std::vector<std::string>{safeFileTitle(title) + ".flv"});
  EXPECT_EQ(testsupport::readFile(mvFolder() + "\\月光下的凤尾竹.flv"), mediaOf(ids::plain));
  EXPECT_EQ(testsupport::readFile(linksFilePath()), "");  // the video saved
  EXPECT_EQ(testsupport::readFile(settingsFilePath()),
            "[qorvandu]\r\n保存下载文件夹路径=" + mvFolder() +
                "\r\n下载文件地址路径=" + linksFilePath() + "\r\n");
}

// The skin's painters draw the full title's glyphs: a list row and `标签4` showing a Korean title
// look different from the same places showing its code page 936 form (default characters).
TEST_F(OtherScriptsTest, TheSkinnedListAndLabelDrawTheFullTitlesGlyphs) {
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::korean)));
  const std::wstring title = wideTitle(ids::korean);
  ASSERT_EQ(listCellWide(超级列表框2, 0, 1), title);
  testsupport::pumpFor(300);
  const std::vector<COLORREF> listWhole = screenImage(超级列表框2);
  listSetCell(超级列表框2, 0, 1, wideToGbk(title));
  testsupport::pumpFor(300);
  const std::vector<COLORREF> listDefault = screenImage(超级列表框2);
  EXPECT_NE(listWhole, listDefault);

  setLabelWideText(标签4, title);
  testsupport::pumpFor(300);
  EXPECT_EQ(label4Text(), title);
  const std::vector<COLORREF> labelWhole = screenImage(标签4);
  SetWindowTextA(标签4, wideToGbk(title).c_str());
  testsupport::pumpFor(300);
  const std::vector<COLORREF> labelDefault = screenImage(标签4);
  EXPECT_NE(labelWhole, labelDefault);
  setLabelWideText(标签4, title);
  testsupport::pumpFor(300);
  EXPECT_EQ(screenImage(标签4), labelWhole) << "the same text draws the same pixels";
}

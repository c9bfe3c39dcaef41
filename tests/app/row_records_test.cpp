// The records behind the rows of the real result lists: a row keeps its record whatever the list
// does to its order, and a download is made from the record of the row chosen, for a single parse
// and a batch alike.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/download_queue.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app/row_records.h"
#include "app_fixture.h"
#include "batch_window_fixture.h"
#include "site/pages.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

namespace {

// The list's own sort, by the keys its rows hold: the last added first.
int CALLBACK newestFirst(LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : (a > b ? -1 : 0); }

// The record's row shows it: its quality, its title (whole) and its link.
void expectRowShows(HWND list, int row, const MvRecord& record) {
  SCOPED_TRACE(row);
  const MvRecord* kept = listRowRecord(list, row);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, record);
  EXPECT_EQ(listCell(list, row, 0), record.quality);
  EXPECT_EQ(listCellWide(list, row, 1), record.title.wide());
  EXPECT_EQ(listCell(list, row, 2), record.link);
}

TEST_F(MainWindowTest, ARowKeepsItsRecordWhenTheListIsSortedOrRowsAreDeleted) {
  const std::wstring korean = L"\uBD04\uB0A0\uC758 \uB178\uB798";
  const std::vector<MvRecord> added = {
      {"1001", "超清", "http://he.a/1001.flv", "http://a/video/1001", MvTitle("甲", L"甲")},
      {"1002", "高清", "http://hd.a/1002.flv", "http://a/video/1002",
       MvTitle(wideToGbk(korean), korean)},
      {"1003", "普清", "http://hc.a/1003.flv", "http://a/playlist", MvTitle("丙", L"丙")},
  };
  for (const MvRecord& record : added) {
    const int row = listAppendRecordRow(
        超级列表框1, {.videoId = record.videoId, .quality = record.quality, .page = record.page});
    ASSERT_GE(row, 0);
    // Until it is filled the row has nothing to download.
    EXPECT_EQ(listRowRecord(超级列表框1, row)->link, "");
    listFillRecordRow(超级列表框1, row, record.title, record.link);
  }
  ASSERT_TRUE(ListView_SortItems(超级列表框1, newestFirst, 0));
  for (int row = 0; row < 3; ++row) expectRowShows(超级列表框1, row, added[2 - row]);

  ASSERT_TRUE(SendMessageA(超级列表框1, LVM_DELETEITEM, 1, 0));
  expectRowShows(超级列表框1, 0, added[2]);
  expectRowShows(超级列表框1, 1, added[0]);
  EXPECT_EQ(listRecordCount(超级列表框1), 2u);

  // A row added without a record has none; clearing the list lets every record go.
  const int bare = listAppendRow(超级列表框1, "超清");
  EXPECT_EQ(listRowRecord(超级列表框1, bare), nullptr);
  listDeleteAllRows(超级列表框1);
  EXPECT_EQ(listRecordCount(超级列表框1), 0u);
}

class RowRecordsDownloadTest : public BatchWindowTest {};

// The task of a double-clicked row carries the row's video id, quality, link, page and title, and
// its file is named from that title.
TEST_F(RowRecordsDownloadTest, ADoubleClickedRowsTaskIsMadeFromItsRecord) {
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::plain)));
  ASSERT_EQ(listRowCount(超级列表框2), 3);
  const MvRecord expected{std::to_string(ids::plain), listCell(超级列表框2, 1, 0),
                          listCell(超级列表框2, 1, 2), mvAddress(ids::plain),
                          MvTitle(gbkTitle(ids::plain), gbkToWide(gbkTitle(ids::plain)))};
  doubleClickRow(1);
  ASSERT_TRUE(testsupport::waitUntil([] { return !IsWindowEnabled(按钮3); }, 3000));
  ASSERT_EQ(downloadLinks.size(), 1u);
  EXPECT_EQ(downloadLinks.front(), expected);
  EXPECT_EQ(downloadTask.source, expected.link);
  EXPECT_EQ(downloadTask.localFile.gbk(), mvFolder() + "\\" + gbkTitle(ids::plain) + ".flv");
  ASSERT_TRUE(waitForRunEnd());
}

// A fan-club batch: every row's record names the MV's own page and video id, and the batch
// download queues the chosen rows' records in the order they were chosen.
TEST_F(RowRecordsDownloadTest, ABatchRowsRecordNamesItsMvAndItsTaskIsMadeFromIt) {
  setCurrentPage(1);
  startBatch(site.pageUrl("fanclub-12"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("fanclub-12");
  const int rowCount = listRowCount(超级列表框1);
  ASSERT_GE(rowCount, 2);
  for (int row = 0; row < rowCount; ++row) {
    SCOPED_TRACE(row);
    const MvRecord* record = listRowRecord(超级列表框1, row);
    ASSERT_NE(record, nullptr);
    const int id = std::stoi(record->videoId);
    ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    EXPECT_EQ(record->page, mvAddress(id));
    // The MV's own best quality, title and link, as its row shows them.
    const BatchRow shown{record->quality, record->title.gbk(), record->link};
    EXPECT_EQ(shown, expectedRows({id}).front());
    EXPECT_EQ(shown, listRows(超级列表框1)[static_cast<std::size_t>(row)]);
  }
  // The last row chosen first, then the first.
  const MvRecord first = *listRowRecord(超级列表框1, rowCount - 1);
  const MvRecord second = *listRowRecord(超级列表框1, 0);
  listSelectRow(超级列表框1, rowCount - 1, true);
  listSelectRow(超级列表框1, 0, true);
  testsupport::pumpMessages();
  onBatchDownloadClicked();
  ASSERT_EQ(downloadLinks.size(), 2u);
  EXPECT_EQ(downloadLinks[0], first);
  EXPECT_EQ(downloadLinks[1], second);
  EXPECT_EQ(downloadTask.source, first.link);
  ASSERT_TRUE(waitForRunEnd());
}

}  // namespace

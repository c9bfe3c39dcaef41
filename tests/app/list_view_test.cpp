// The list-view layer on the real result lists: cells, selection order, and rows appended from
// many threads at once while the GUI thread keeps processing messages.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "support/wait.h"

namespace {

// A negative index means the row was not added. The fatal assertion leaves only this helper, so
// the calling test still runs on.
void addRows(HWND list, std::initializer_list<const char*> qualities) {
  for (const char* quality : qualities) ASSERT_GE(listAppendRow(list, quality), 0);
}

}  // namespace

TEST_F(MainWindowTest, RowsAndCellsReadBackWhatWasWritten) {
  // The return value is the new row's index, counted from 0, which later cell writes rely on.
  EXPECT_EQ(listAppendRow(超级列表框2, "超清"), 0);
  EXPECT_EQ(listAppendRow(超级列表框2, "普清"), 1);
  EXPECT_TRUE(listSetCell(超级列表框2, 1, 1, "歌名 - 歌手"));
  // Over 600 characters, so a read through a small fixed buffer would cut it short and fail the
  // comparison below.
  const std::string longLink = "http://hd.velvora.test/" + std::string(600, 'x') + ".flv";
  EXPECT_TRUE(listSetCell(超级列表框2, 1, 2, longLink));
  EXPECT_EQ(listRowCount(超级列表框2), 2);
  EXPECT_EQ(listCell(超级列表框2, 0, 0), "超清");
  EXPECT_EQ(listCell(超级列表框2, 1, 1), "歌名 - 歌手");
  EXPECT_EQ(listCell(超级列表框2, 1, 2), longLink) << "long cells are read whole";
  EXPECT_EQ(listCell(超级列表框2, 0, 1), "");
  EXPECT_EQ(listCell(超级列表框2, 5, 0), "") << "a row past the end reads empty";
  listDeleteAllRows(超级列表框2);
  EXPECT_EQ(listRowCount(超级列表框2), 0);
}

TEST_F(MainWindowTest, SelectedRowsComeInSelectionOrder) {
  setCurrentPage(1);
  addRows(超级列表框1, {"超清", "高清", "普清", "普清", "超清"});
  // Selected out of row order on purpose: a result sorted by index would be 0, 1, 3, 4 and fail.
  for (int row : {3, 0, 4, 1}) listSelectRow(超级列表框1, row, true);
  EXPECT_EQ(listSelectedRows(超级列表框1), (std::vector<int>{3, 0, 4, 1}));
  // Deselecting a row gives up its place, and selecting it again puts it last: 3, 0, 4, 1 becomes
  // 3, 4, 1 and then 3, 4, 1, 0.
  listSelectRow(超级列表框1, 0, false);
  listSelectRow(超级列表框1, 0, true);
  EXPECT_EQ(listSelectedRows(超级列表框1), (std::vector<int>{3, 4, 1, 0}));
  listSelectRow(超级列表框1, 4, false);
  EXPECT_EQ(listSelectedRows(超级列表框1), (std::vector<int>{3, 1, 0}));

  // Deleting the rows must also drop the remembered order 3, 1, 0; otherwise old indexes would
  // show up among the new rows' selection.
  listDeleteAllRows(超级列表框1);
  EXPECT_TRUE(listSelectedRows(超级列表框1).empty());
  addRows(超级列表框1, {"超清", "高清"});
  listSelectRow(超级列表框1, 1, true);
  EXPECT_EQ(listSelectedRows(超级列表框1), (std::vector<int>{1})) << "nothing left from before";
}

TEST_F(MainWindowTest, ClickSelectionIsTrackedToo) {
  addRows(超级列表框2, {"超清", "高清", "普清"});
  testsupport::pumpMessages();
  auto clickRow = [](int row, WPARAM keys) {
    RECT rect{};
    // LVM_GETITEMRECT reads the wanted part of the item from rect.left before it overwrites the
    // rectangle, so this must be set before each call.
    rect.left = LVIR_LABEL;
    SendMessageA(超级列表框2, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM(rect.left + 5, (rect.top + rect.bottom) / 2);
    SendMessageA(超级列表框2, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageA(超级列表框2, WM_LBUTTONUP, keys, at);
    testsupport::pumpMessages();
  };
  clickRow(2, 0);
  // A plain click selects its row alone, while Ctrl adds to the selection, so row 2 stays first
  // and row 0 follows it.
  clickRow(0, MK_CONTROL);
  EXPECT_EQ(listSelectedRows(超级列表框2), (std::vector<int>{2, 0}));
}

TEST_F(MainWindowTest, RowsAppendedFromManyThreadsKeepTheirOwnIndex) {
  constexpr int kThreads = 10;
  constexpr int kRowsEach = 15;
  std::atomic<int> mismatches{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches, &finished] {
      for (int i = 0; i < kRowsEach; ++i) {
        // Unique to each row, such as t3-7 for the eighth row of thread 3, so a cell written to
        // another thread's row can be told apart.
        const std::string mark = "t" + std::to_string(t) + "-" + std::to_string(i);
        const int row = listAppendRow(超级列表框1, mark);
        // Fill the row by index later, as a batch worker does, while others keep appending.
        Sleep(1);
        // A failed append is counted without trying to write the cell. The counter is atomic
        // because all ten threads share it.
        if (row < 0 || !listSetCell(超级列表框1, row, 1, mark)) ++mismatches;
      }
      ++finished;
    });
  }
  // The GUI thread keeps processing messages; the workers' list messages run here.
  EXPECT_TRUE(testsupport::waitUntil([&] { return finished == kThreads; }, 60000));
  // Joined only after the wait above: a join processes no messages, so a worker still sending one
  // to the list would wait for this thread while this thread waits for it.
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(mismatches, 0);
  ASSERT_EQ(listRowCount(超级列表框1), kThreads * kRowsEach);
  for (int row = 0; row < kThreads * kRowsEach; ++row) {
    // Column 0 was filled by the append itself and column 1 through the index it returned, so they
    // agree in all 150 rows only if each index still named its own row after the sleep.
    EXPECT_EQ(listCell(超级列表框1, row, 0), listCell(超级列表框1, row, 1)) << "row " << row;
  }
}

// The main window's address boxes, result lists with their headers and progress bar taken over by
// the skin: registered with the window, drawn by the skin on every page, selected rows shown as one
// band of the skin's accent, and still right on screen while a 100-MV batch appends rows from the
// pool threads, with the window answering throughout.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "batch_window_fixture.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

SkinWindowRecord& mainRecord() { return *skinRecordAt(frameIndexOf(MainWindow)); }

HWND headerOf(HWND list) { return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)); }

// Has the whole window drawn afresh, the tab control's pages as the program's panel has them.
void redrawEverything() {
  skinContainer(选择夹1, ContainerOptions{.backColour = 0xFFFFFF, .alpha = 0});
  mainRecord().active = true;
  RedrawWindow(MainWindow, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testsupport::pumpMessages();
}

// A pixel of the control's window rectangle (frame included) on its window DC and in the skinned
// window's composite and back buffer (the bare skin).
struct RingPixel {
  COLORREF screen, composite, bare;
};
RingPixel ringPixel(HWND control, int x, int y) {
  const HDC dc = GetWindowDC(control);
  const COLORREF screen = pixelAt(dc, x, y);
  ReleaseDC(control, dc);
  const RECT place = controlRectInFrame(control);
  SkinWindowRecord& owner = mainRecord();
  return {screen, pixelAt(owner.presentDc.get(), place.left + x, place.top + y),
          pixelAt(owner.backBuffer.dc(), place.left + x, place.top + y)};
}

// The colours a system-drawn sunken client edge uses.
bool isSystemEdgeColour(COLORREF colour) {
  for (int element : {COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT})
    if (colour == GetSysColor(element)) return true;
  return false;
}

// The frame ring around a control's client area, at the middle of each side, is the skin's: on
// screen as in the composite, not the bare skin, and none of the system's edge colours.
void expectSkinnedRing(HWND control) {
  RECT window{};
  GetWindowRect(control, &window);
  const int width = rectWidth(window), height = rectHeight(window);
  const POINT points[] = {
      {width / 2, 0}, {0, height / 2}, {width / 2, height - 1}, {width - 1, height / 2}};
  for (const POINT& p : points) {
    SCOPED_TRACE(testing::Message()
                 << windowText(GetParent(control)) << " ring at " << p.x << "," << p.y);
    const RingPixel pixel = ringPixel(control, p.x, p.y);
    EXPECT_EQ(pixel.screen, pixel.composite);
    EXPECT_NE(pixel.screen, pixel.bare) << "the skin drew a border";
    EXPECT_FALSE(isSystemEdgeColour(pixel.screen)) << std::hex << pixel.screen;
  }
}

// The header's band is the skin's gradient: on screen as in the composite, and not the system's
// button face, inside every column (the status column at the right end too) away from its text
// and divider.
void expectSkinnedHeader(HWND header) {
  const std::vector<COLORREF> screen = screenImage(header);
  EXPECT_EQ(screen, compositeImage(header));
  RECT client{};
  GetClientRect(header, &client);
  const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  ASSERT_GE(columns, 1);
  for (int i = 0; i < columns; ++i) {
    SCOPED_TRACE(testing::Message() << "column " << i);
    RECT column{};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&column));
    ASSERT_GT(rectHeight(column), 4);
    ASSERT_LE(column.right, client.right) << "the column is inside the list";
    const COLORREF band = screen[static_cast<std::size_t>(2) * client.right + column.right - 4];
    EXPECT_NE(band, GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(band, GetSysColor(COLOR_WINDOW));
  }
}

COLORREF progressPixel(int x) {
  const std::vector<COLORREF> screen = screenImage(进度条1);
  RECT client{};
  GetClientRect(进度条1, &client);
  return screen[static_cast<std::size_t>(client.bottom / 2) * client.right + x];
}

int progressWidth() {
  RECT client{};
  GetClientRect(进度条1, &client);
  return client.right;
}

// Pixels of a list row's band on screen dark enough to be text.
int darkPixelsInRow(HWND list, int row) {
  RECT bounds{LVIR_BOUNDS};
  if (!SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&bounds)))
    return 0;
  RECT client{};
  GetClientRect(list, &client);
  const std::vector<COLORREF> screen = screenImage(list);
  int dark = 0;
  for (int y = std::max(0, static_cast<int>(bounds.top));
       y < std::min(bounds.bottom, client.bottom); ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = screen[static_cast<std::size_t>(y) * client.right + x];
      if (red(c) + green(c) + blue(c) < 3 * 96) ++dark;
    }
  return dark;
}

using MainWindowListsSkinTest = MainWindowTest;

TEST_F(MainWindowListsSkinTest, EditsListsHeadersAndTheProgressBarAreTheMainWindowsSkinControls) {
  const int index = frameIndexOf(window);
  ASSERT_GE(index, 1);
  SkinWindowRecord& record = *skinRecordAt(index);
  const auto expectRegistered = [&](HWND control, int at, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_GT(at, 0) << "has a skin record";
    EXPECT_EQ(readProp(control, prop::kIndex), at);
    EXPECT_EQ(readProp(control, prop::kOwnerIndex), index);
  };
  expectRegistered(编辑框1, findRecord(record.edits, 编辑框1), "编辑框1");
  expectRegistered(编辑框2, findRecord(record.edits, 编辑框2), "编辑框2");
  for (HWND list : {超级列表框1, 超级列表框2}) {
    expectRegistered(list, findRecord(record.lists, list), "list");
    const HWND header = headerOf(list);
    ASSERT_NE(header, nullptr);
    expectRegistered(header, findRecord(record.headers, header), "header");
    // A list view's header paints its titles in the list's own font.
    const int at = findRecord(record.headers, header);
    if (at > 0) {
      EXPECT_FALSE(record.headers[static_cast<std::size_t>(at) - 1].font.face.empty());
    }
  }
  expectRegistered(进度条1, findRecord(record.progressBars, 进度条1), "进度条1");
}

TEST_F(MainWindowListsSkinTest, EditsListsHeadersAndTheProgressBarShowTheSkinOnEveryPage) {
  struct Page {
    int number;
    HWND edit;
    HWND list;
  };
  // Page 2 was hidden when the skin took the controls over.
  for (const Page& page : {Page{0, 编辑框1, 超级列表框2}, Page{1, 编辑框2, 超级列表框1}}) {
    SCOPED_TRACE(testing::Message() << "page " << page.number + 1);
    setCurrentPage(page.number);
    redrawEverything();
    expectSkinnedRing(page.edit);
    expectSkinnedRing(page.list);
    expectSkinnedHeader(headerOf(page.list));
  }

  // Half way: the skin's fill on the left, its track on the right.
  SendMessageA(进度条1, PBM_SETRANGE32, 0, 100);
  SendMessageA(进度条1, PBM_SETPOS, 50, 0);
  testsupport::pumpMessages();
  EXPECT_EQ(screenImage(进度条1), compositeImage(进度条1));
  const int width = progressWidth();
  const COLORREF fill = progressPixel(width / 4), track = progressPixel(3 * width / 4);
  EXPECT_LT(colourDistance(fill, skin.accentColour), colourDistance(track, skin.accentColour))
      << std::hex << fill << " " << track;
  for (COLORREF system : {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)}) {
    EXPECT_NE(fill, system);
    EXPECT_NE(track, system);
  }
}

// The 12-MV playlist listed on the skinned batch page, the window as the program sets it up.
class SelectionBandTest : public BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    mainRecord().active = true;
    RedrawWindow(MainWindow, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    startBatch(site.pageUrl("playlist-12"));
    ASSERT_TRUE(waitForBatchEnd());
    ASSERT_EQ(listRowCount(超级列表框1), 12);
  }
};

struct ListImage {
  std::vector<COLORREF> pixels;
  int width = 0;
  COLORREF at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
  }
};

ListImage listScreen(HWND list) {
  testsupport::pumpMessages();
  RECT client{};
  GetClientRect(list, &client);
  return {screenImage(list), static_cast<int>(client.right)};
}

bool allRowsSelected(HWND list) {
  return static_cast<int>(listSelectedRows(list).size()) == listRowCount(list);
}

// The x of the list's vertical grid lines (the lines between columns and after the last one).
// Pixels of a row's cell on screen dark enough to be text.
int darkPixelsInCell(HWND list, int row, int column) {
  RECT cell{LVIR_BOUNDS};
  cell.top = column;
  if (!SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&cell)))
    return 0;
  RECT client{};
  GetClientRect(list, &client);
  const std::vector<COLORREF> screen = screenImage(list);
  int dark = 0;
  for (int y = std::max(0, static_cast<int>(cell.top)); y < std::min(cell.bottom, client.bottom);
       ++y)
    for (int x = std::max(0, static_cast<int>(cell.left)); x < std::min(cell.right, client.right);
         ++x) {
      const COLORREF c = screen[static_cast<std::size_t>(y) * client.right + x];
      if (red(c) + green(c) + blue(c) < 3 * 96) ++dark;
    }
  return dark;
}

// The status column at the right end of both lists is drawn by the skin like the others: "已下载"
// shows as text in its cell, an empty status shows none, and the composite holds the same.
TEST_F(MainWindowListsSkinTest, TheStatusColumnShowsItsTextInTheSkinnedList) {
  for (const auto& [page, list] : {std::pair{0, 超级列表框2}, std::pair{1, 超级列表框1}}) {
    SCOPED_TRACE(page);
    setCurrentPage(page);
    for (int row = 0; row < 2; ++row) {
      ASSERT_EQ(listAppendRow(list, "超清", 0), row);
      listSetCell(list, row, 1, "标题");
    }
    listSetCell(list, 0, 3, "已下载");
    redrawEverything();
    EXPECT_GT(darkPixelsInCell(list, 0, 3), 20);
    EXPECT_EQ(darkPixelsInCell(list, 1, 3), 0);
    EXPECT_GT(darkPixelsInCell(list, 1, 1), 20);
    EXPECT_EQ(screenImage(list), compositeImage(list));
  }
}

std::vector<int> gridLineColumns(HWND list) {
  const HWND header = headerOf(list);
  const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  std::vector<int> xs;
  for (int i = 0; i < columns; ++i) {
    RECT item{};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (i > 0) xs.push_back(item.left);
    if (i == columns - 1) xs.push_back(item.right);
  }
  return xs;
}

TEST_F(SelectionBandTest, SelectedRowsShowOneAccentBandAcrossTheRowFocusedOrNot) {
  // "全选" clicked the way a user does: the focus goes to the check box, away from the list.
  PostMessageA(选择框1, BM_CLICK, 0, 0);
  ASSERT_TRUE(testsupport::waitUntil([] { return allRowsSelected(超级列表框1); }, 10000));
  ASSERT_NE(GetFocus(), 超级列表框1);
  const ListImage selected = listScreen(超级列表框1);
  EXPECT_EQ(selected.pixels, compositeImage(超级列表框1)) << "the composite holds the band too";

  // The same rows unselected, at the same scroll position: what lies under the band.
  for (int row = 0; row < listRowCount(超级列表框1); ++row) listSelectRow(超级列表框1, row, false);
  const ListImage plain = listScreen(超级列表框1);

  RECT client{};
  GetClientRect(超级列表框1, &client);
  const std::vector<int> gridLines = gridLineColumns(超级列表框1);
  const int top = static_cast<int>(SendMessageA(超级列表框1, LVM_GETTOPINDEX, 0, 0));
  const int perPage = static_cast<int>(SendMessageA(超级列表框1, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 3);
  // The band's strength, read from the first row's top left pixel, then checked everywhere.
  RECT first{LVIR_BOUNDS};
  SendMessageA(超级列表框1, LVM_GETITEMRECT, static_cast<WPARAM>(top),
               reinterpret_cast<LPARAM>(&first));
  int alpha = -1;
  for (int a = 0; a <= 255 && alpha < 0; ++a)
    if (colourDistance(blend(plain.at(1, first.top), skin.accentColour, a),
                       selected.at(1, first.top)) <= 1)
      alpha = a;
  ASSERT_GE(alpha, 96) << "the accent shows clearly";
  ASSERT_LE(alpha, 210) << "the text stays readable over it";

  for (int row = top; row < top + perPage && row < listRowCount(超级列表框1); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    RECT bounds{LVIR_BOUNDS};
    SendMessageA(超级列表框1, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&bounds));
    // The row's last pixel line is the grid line between rows.
    const int rowTop = std::max(0, static_cast<int>(bounds.top));
    const int rowBottom =
        std::min(static_cast<int>(bounds.bottom) - 1, static_cast<int>(client.bottom));
    ASSERT_GT(rowBottom - rowTop, 8);
    int banded = 0, total = 0, gaps = 0, dark = 0;
    for (int x = 0; x < client.right; ++x) {
      if (std::find(gridLines.begin(), gridLines.end(), x) != gridLines.end()) continue;
      bool columnBanded = false;
      for (int y = rowTop; y < rowBottom; ++y) {
        const COLORREF shown = selected.at(x, y);
        const bool band =
            colourDistance(shown, blend(plain.at(x, y), skin.accentColour, alpha)) <= 3;
        banded += band;
        columnBanded |= band;
        ++total;
        if (red(shown) + green(shown) + blue(shown) < 3 * 96) ++dark;
      }
      gaps += !columnBanded;
    }
    EXPECT_EQ(gaps, 0) << "the band runs across the whole row";
    EXPECT_GT(banded * 10, total * 7) << banded << " of " << total << " pixels are the band";
    EXPECT_GT(dark, 20) << "the row's text shows over the band";
  }

  // With the focus on the list the rows look the same, but for the focused row's focus frame.
  for (int row = 0; row < listRowCount(超级列表框1); ++row) listSelectRow(超级列表框1, row, true);
  SetFocus(超级列表框1);
  ASSERT_EQ(GetFocus(), 超级列表框1);
  const ListImage focused = listScreen(超级列表框1);
  RECT focusRow{LVIR_BOUNDS, -1, -1, -1};
  const int focusItem = static_cast<int>(
      SendMessageA(超级列表框1, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focusItem >= 0)
    SendMessageA(超级列表框1, LVM_GETITEMRECT, static_cast<WPARAM>(focusItem),
                 reinterpret_cast<LPARAM>(&focusRow));
  int differing = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (focused.at(x, y) != selected.at(x, y) && !(y >= focusRow.top && y < focusRow.bottom))
        ++differing;
  EXPECT_EQ(differing, 0);
}

// The 100-MV playlist resolved on the skinned window.
class HundredMvBatchTest : public BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    redrawEverything();
  }
};

// Round trips of WM_NULL to the main window from another thread while it runs.
class ResponsivenessProbe {
 public:
  explicit ResponsivenessProbe(HWND target)
      : thread_([this, target] {
          while (!stop_) {
            const ULONGLONG start = GetTickCount64();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
              ++timeouts_;
            worst_ = std::max<ULONGLONG>(worst_, GetTickCount64() - start);
            ++probes_;
            Sleep(20);
          }
          ended_ = true;
        }) {}
  ~ResponsivenessProbe() { finish(); }
  // Stops the probe while the calling (GUI) thread keeps answering it: a join alone would leave
  // a probe under way waiting for this thread.
  void finish() {
    stop_ = true;
    testsupport::waitUntil([this] { return ended_.load(); }, 10000);
    if (thread_.joinable()) thread_.join();
  }
  int timeouts() const { return timeouts_; }
  int probes() const { return probes_; }
  unsigned long long worstMs() const { return worst_; }

 private:
  std::atomic<bool> stop_{false}, ended_{false};
  std::atomic<int> timeouts_{0}, probes_{0};
  std::atomic<ULONGLONG> worst_{0};
  std::thread thread_;
};

TEST_F(HundredMvBatchTest, RowsArriveInPlaceOnScreenWhileTheWindowStaysResponsive) {
  const int width = progressWidth();
  const COLORREF trackEnd = progressPixel(width - 5);
  const std::vector<int> ids = demoListIds("playlist-100");
  ASSERT_EQ(ids.size(), 100u);

  ResponsivenessProbe probe(MainWindow);
  const ULONGLONG started = GetTickCount64();
  startBatch(site.pageUrl("playlist-100"));
  // Every poll: a listed row keeps its place, and once its title and link are in, keeps them.
  std::vector<BatchRow> seen;
  bool stable = true;
  bool rowShownDuringBatch = false;
  const bool ended = testsupport::waitUntil(
      [&] {
        const std::vector<BatchRow> now = rows();
        if (now.size() < seen.size()) stable = false;
        for (std::size_t i = 0; i < seen.size() && i < now.size(); ++i) {
          if (now[i].quality != seen[i].quality) stable = false;
          if (!seen[i].link.empty() && now[i] != seen[i]) stable = false;
        }
        seen = now;
        if (!rowShownDuringBatch && !now.empty() && !IsWindowEnabled(按钮1))
          rowShownDuringBatch = darkPixelsInRow(超级列表框1, 0) > 0;
        return windowText(标签1) == batchDoneText && IsWindowEnabled(按钮1);
      },
      60000);
  const ULONGLONG batchMs = GetTickCount64() - started;
  probe.finish();
  ASSERT_TRUE(ended) << listRowCount(超级列表框1) << " rows";
  std::printf("[ figures  ] 100-MV batch %llu ms; WM_NULL round trips %d, worst %llu ms\n", batchMs,
              probe.probes(), probe.worstMs());

  EXPECT_EQ(probe.timeouts(), 0) << "the window hung";
  EXPECT_GT(probe.probes(), 0);
  EXPECT_TRUE(stable) << "rows moved or changed after they were listed";
  EXPECT_EQ(rows().size(), 100u);
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_TRUE(boxes.seen().empty());

  // The list shows its rows on screen, not a blank area.
  EXPECT_TRUE(rowShownDuringBatch);
  testsupport::pumpMessages();
  const int top = static_cast<int>(SendMessageA(超级列表框1, LVM_GETTOPINDEX, 0, 0));
  const int perPage = static_cast<int>(SendMessageA(超级列表框1, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 0);
  for (int row = top; row < top + perPage; ++row)
    EXPECT_GT(darkPixelsInRow(超级列表框1, row), 20) << "row " << row;

  // The window's composite holds what the screen shows (it is what a dragged window's list copies
  // back), also now that the rows brought both scroll bars.
  EXPECT_EQ(screenImage(超级列表框1), compositeImage(超级列表框1));

  // The bar is full: the skin's fill reaches the end of its track.
  EXPECT_EQ(SendMessageA(进度条1, PBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(screenImage(进度条1), compositeImage(进度条1));
  const COLORREF fullEnd = progressPixel(width - 5);
  EXPECT_LT(colourDistance(fullEnd, skin.accentColour), colourDistance(trackEnd, skin.accentColour))
      << std::hex << trackEnd << " " << fullEnd;
}

}  // namespace

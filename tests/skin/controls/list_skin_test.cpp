// List-type controls in a skinned group box: items drawn by the control over the skin, the border
// frame, scrolling by keys and wheel, and rows appended from other threads.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "skin/controls/list_skin.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};

class ListSkinTest : public SkinnedGroupTest {
 protected:
  void SetUp() override {
    SkinnedGroupTest::SetUp();
    font.reset(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "宋体"));
  }

  // A report list like the result lists: type, title and link columns.
  HWND addResultList(int height = 240) {
    const HWND list = add(WC_LISTVIEWA, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 8, 16, 408,
                          height, "", WS_EX_CLIENTEDGE);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    const struct {
      const char* title;
      int width;
    } columns[] = {{"类型", 50}, {"MV标题", 150}, {"MV链接", 120}};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = const_cast<char*>(columns[i].title);
      column.cx = columns[i].width;
      column.iSubItem = i;
      SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    return list;
  }

  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font;
};

// Appends a row the way the program's list layer does: one message per operation.
int appendRow(HWND list, const char* quality, const std::string& title) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = 0x7FFFFFFF;
  item.pszText = const_cast<char*>(quality);
  const int row =
      static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  LVITEMA cell{};
  cell.iSubItem = 1;
  cell.pszText = const_cast<char*>(title.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  return row;
}

RECT itemRect(HWND list, int row) {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

int topIndex(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }

// The empty link column of the visible rows: only the skin may show there.
RECT emptyCellsArea(HWND list) {
  const RECT first = itemRect(list, topIndex(list));
  RECT client{};
  GetClientRect(list, &client);
  return RECT{50 + 150 + 10, first.top, 50 + 150 + 110, client.bottom};
}

// Pixels of the area off the pattern outside the selected rows, which show the skin's band instead.
int pixelsOffPatternBesideSelection(HWND list, const RECT& area) {
  int off = pixelsOffPattern(list, area);
  for (int row = -1;
       (row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
    RECT part{};
    const RECT band = itemRect(list, row);
    if (IntersectRect(&part, &area, &band)) off -= pixelsOffPattern(list, part);
  }
  return off;
}

void pumpUntilPainted(HWND window) {
  testsupport::pumpMessages();
  UpdateWindow(window);
  testsupport::pumpMessages();
}

constexpr int kTolerance = 4;

}  // namespace

TEST_F(ListSkinTest, ItemsArePaintedByTheControlOverTheSkin) {
  const HWND list = addResultList();
  for (int i = 0; i < 5; ++i) appendRow(list, "超清", "第" + std::to_string(i + 1) + "首 MV");
  skinGroup();
  RECT client{};
  GetClientRect(list, &client);
  const RECT row = itemRect(list, 0);
  const RECT last = itemRect(list, 4);
  // The rows' text in the first two columns, dark over the skin.
  EXPECT_GT(inkPixels(list, RECT{0, row.top, 50, row.bottom}), 15);
  EXPECT_GT(inkPixels(list, RECT{50, row.top, 200, row.bottom}), 15);
  // Empty cells and the empty part below the rows show the skin itself, nothing of the system.
  EXPECT_EQ(pixelsOffPattern(list, emptyCellsArea(list)), 0);
  EXPECT_EQ(pixelsOffPattern(list, RECT{0, last.bottom + 2, client.right, client.bottom}), 0);
  // The same image went into the window's composite.
  const RECT place = controlClientRectInFrame(list);
  const HDC composite = record().presentDc.get();
  EXPECT_EQ(pixelAt(composite, place.left + 20, place.top + row.top + 5),
            screenPixel(list, 20, row.top + 5));
  // The frame: a faint dark line over the skin.
  EXPECT_LE(colourDistance(screenPixel(list, 0, 0, true), blend(patternBehind(list, 0, 0), 0, 90)),
            kTolerance);
  EXPECT_LE(colourDistance(screenPixel(list, 1, 1, true), patternBehind(list, 1, 1)), kTolerance);
}

TEST_F(ListSkinTest, TheBorderShowsHoverAndFocus) {
  const HWND list = addResultList();
  skinGroup();
  const COLORREF accent = skin.accentColour;
  const auto at = [list](int x, int y) { return screenPixel(list, x, y, true); };
  SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(30, 60));
  // Two pixels wide while hovered.
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(list, 0, 0), accent, 200)), kTolerance);
  EXPECT_LE(colourDistance(at(1, 100), blend(patternBehind(list, 1, 100), accent, 200)),
            kTolerance);
  EXPECT_EQ(record().hot.hotKind, kHotList);
  SendMessageA(list, WM_MOUSELEAVE, 0, 0);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(list, 0, 0), 0, 90)), kTolerance);
  EXPECT_LE(colourDistance(at(1, 100), patternBehind(list, 1, 100)), kTolerance);
  SendMessageA(list, WM_SETFOCUS, 0, 0);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(list, 0, 0), accent, 200)), kTolerance);
  SendMessageA(list, WM_KILLFOCUS, 0, 0);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(list, 0, 0), 0, 90)), kTolerance);
}

TEST_F(ListSkinTest, KeyboardAndWheelScrollingRepaintItemsAndCovers) {
  const HWND list = addResultList();
  for (int i = 0; i < 60; ++i) appendRow(list, i % 2 ? "高清" : "超清", "MV " + std::to_string(i));
  skinGroup();
  const ScrollCovers& covers = *scrollCoversOf(list);
  ASSERT_NE(covers.verticalCover, nullptr);
  ASSERT_TRUE(IsWindowVisible(covers.verticalCover));
  const RECT thumbBefore = covers.verticalParts[2];

  LVITEMA focus{};
  focus.stateMask = focus.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
  // The first page-down goes to the bottom of the page, the second scrolls.
  for (int i = 0; i < 2; ++i) {
    SendMessageA(list, WM_KEYDOWN, VK_NEXT, 0);
    SendMessageA(list, WM_KEYUP, VK_NEXT, 0);
  }
  pumpUntilPainted(list);
  ASSERT_GT(topIndex(list), 0);
  EXPECT_GT(covers.verticalParts[2].top, thumbBefore.top);
  // The rows moved, the skin behind them did not (the selected row shows the band over it).
  EXPECT_EQ(pixelsOffPatternBesideSelection(list, emptyCellsArea(list)), 0);
  const RECT top = itemRect(list, topIndex(list));
  EXPECT_GT(inkPixels(list, RECT{0, top.top, 50, top.bottom}), 15);

  const int keyTop = topIndex(list);
  const RECT keyThumb = covers.verticalParts[2];
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  pumpUntilPainted(list);
  EXPECT_GT(topIndex(list), keyTop);
  EXPECT_GT(covers.verticalParts[2].top, keyThumb.top);
  EXPECT_EQ(pixelsOffPatternBesideSelection(list, emptyCellsArea(list)), 0);

  // Brought into view by the program.
  SendMessageA(list, LVM_ENSUREVISIBLE, 59, FALSE);
  pumpUntilPainted(list);
  EXPECT_EQ(pixelsOffPatternBesideSelection(list, emptyCellsArea(list)), 0);
  EXPECT_GT(covers.verticalParts[2].top, keyThumb.top);
}

TEST_F(ListSkinTest, RowsAppendedFromWorkerThreadsKeepAppearing) {
  const HWND list = addResultList();
  skinGroup();
  // The workers send to the GUI thread, so it pumps until they are done before joining them.
  std::atomic<int> unanswered{0}, finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 10; ++t) {
    workers.emplace_back([list, t, &unanswered, &finished, window = frame.window()] {
      for (int i = 0; i < 10; ++i) {
        appendRow(list, "超清", "线程 " + std::to_string(t) + " 的第 " + std::to_string(i) + " 首");
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) ++unanswered;
      }
      ++finished;
    });
  }
  const bool allDone = testsupport::waitUntil([&finished] { return finished == 10; }, 60000);
  for (std::thread& worker : workers) worker.join();
  ASSERT_TRUE(allDone);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 100);
  EXPECT_EQ(unanswered.load(), 0);  // the window kept answering while rows came in
  pumpUntilPainted(list);

  const ScrollCovers& covers = *scrollCoversOf(list);
  ASSERT_TRUE(IsWindowVisible(covers.verticalCover));
  SCROLLBARINFO bar{sizeof bar};
  GetScrollBarInfo(list, OBJID_VSCROLL, &bar);
  RECT cover{};
  GetWindowRect(covers.verticalCover, &cover);
  EXPECT_TRUE(EqualRect(&cover, &bar.rcScrollBar));
  EXPECT_GT(covers.verticalParts[2].bottom - covers.verticalParts[2].top, 4);
  EXPECT_EQ(pixelsOffPattern(list, emptyCellsArea(list)), 0);
  const RECT first = itemRect(list, 0);
  EXPECT_GT(inkPixels(list, RECT{0, first.top, 50, first.bottom}), 15);

  // A worker brings the last row into view.
  std::atomic<bool> shown{false};
  std::thread scroller([list, &shown] {
    SendMessageA(list, LVM_ENSUREVISIBLE, 99, FALSE);
    shown = true;
  });
  testsupport::waitUntil([&shown] { return shown.load(); }, 10000);
  scroller.join();
  pumpUntilPainted(list);
  EXPECT_GT(topIndex(list), 0);
  EXPECT_EQ(pixelsOffPattern(list, emptyCellsArea(list)), 0);
  const RECT lastRow = itemRect(list, 99);
  EXPECT_GT(inkPixels(list, RECT{0, lastRow.top, 50, lastRow.bottom}), 15);
}

// Rows going in from a worker the way the batch sends them: insert, then fill a cell.
struct Insertion {
  const char* name;
  int rowsBefore;
  int inserted;
  int at;             // where the rows go in; -1 for the end
  bool scrolledDown;  // the last row in view before the insertions
};

void PrintTo(const Insertion& insertion, std::ostream* out) { *out << insertion.name; }

class ListInsertionTest : public ListSkinTest, public testing::WithParamInterface<Insertion> {};

// The list skips the system's drawing while a row goes in and invalidates afterwards what the
// list would have: whatever the insertions moved, the screen must end as a fresh paint draws it.
TEST_P(ListInsertionTest, RowsInsertedFromAWorkerEndAsAFreshPaintDrawsThem) {
  const Insertion& c = GetParam();
  const HWND list = addResultList();
  for (int i = 0; i < c.rowsBefore; ++i) appendRow(list, "高清", "MV " + std::to_string(i));
  skinGroup();
  if (c.scrolledDown) SendMessageA(list, LVM_ENSUREVISIBLE, c.rowsBefore - 1, FALSE);
  pumpUntilPainted(list);

  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < c.inserted; ++i) {
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = c.at < 0 ? 0x7FFFFFFF : c.at + i;
      item.pszText = const_cast<char*>("超清");
      const auto row = static_cast<WPARAM>(
          SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
      const std::string title = "新行 " + std::to_string(i);
      LVITEMA cell{};
      cell.iSubItem = 1;
      cell.pszText = const_cast<char*>(title.c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
    }
    done = true;
  });
  const bool finished = testsupport::waitUntil([&done] { return done.load(); }, 30000);
  worker.join();
  ASSERT_TRUE(finished);
  ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), c.rowsBefore + c.inserted);
  pumpUntilPainted(list);
  const ScrollCovers& covers = *scrollCoversOf(list);
  ASSERT_TRUE(IsWindowVisible(covers.verticalCover));
  const std::vector<COLORREF> screen = screenImage(list);
  const std::vector<COLORREF> composite = compositeImage(list);
  const std::vector<COLORREF> cover = screenImage(covers.verticalCover);

  RedrawWindow(list, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpUntilPainted(list);
  EXPECT_EQ(screen, screenImage(list));
  EXPECT_EQ(composite, compositeImage(list));
  EXPECT_EQ(cover, screenImage(covers.verticalCover));
  // The cover shows the thumb where the system has it.
  SCROLLBARINFO bar{sizeof bar};
  GetScrollBarInfo(list, OBJID_VSCROLL, &bar);
  EXPECT_EQ(covers.verticalParts[2].top, bar.xyThumbTop);
  EXPECT_EQ(covers.verticalParts[2].bottom, bar.xyThumbBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListInsertionTest,
    testing::Values(Insertion{"AppendedUntilTheScrollBarComes", 0, 20, -1, false},
                    Insertion{"InsertedAtTheTopOfALongList", 30, 5, 0, false},
                    Insertion{"InsertedAmongTheVisibleRows", 30, 3, 4, false},
                    Insertion{"AppendedToAListScrolledToItsEnd", 30, 5, -1, true}),
    [](const testing::TestParamInfo<Insertion>& info) { return std::string(info.param.name); });

TEST_F(ListSkinTest, ATreeViewLosesItsKeyedBackground) {
  const HWND tree = add(WC_TREEVIEWA, TVS_HASLINES, 8, 16, 300, 200, "", WS_EX_CLIENTEDGE);
  SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  TVINSERTSTRUCTA insert{};
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>("歌单 1001");
  SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
  skinGroup();
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree, TVM_GETBKCOLOR, 0, 0)), 0xFF00FFu);
  RECT client{};
  GetClientRect(tree, &client);
  EXPECT_GT(inkPixels(tree, RECT{0, 0, 120, 20}), 15);
  EXPECT_EQ(pixelsOffPattern(tree, RECT{0, 40, client.right, client.bottom}), 0);
}

// Wine's list box clears its rows with the DC's background colour whatever brush its parent hands
// out, so only the strings and the frame are the skin's business here.
TEST_F(ListSkinTest, AListBoxDrawsItsStringsInsideTheSkinsFrame) {
  const HWND box = add("ListBox", LBS_NOTIFY, 8, 16, 200, 120, "", WS_EX_CLIENTEDGE);
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("超清 第一首"));
  SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("高清 第二首"));
  skinGroup();
  const RECT first{0, 0, 100, 16};
  const HDC dc = GetDC(box);
  int ink = 0;
  for (int y = first.top; y < first.bottom; ++y) {
    for (int x = first.left; x < first.right; ++x) ink += isInk(pixelAt(dc, x, y), 0xFFFFFF);
  }
  ReleaseDC(box, dc);
  EXPECT_GT(ink, 15);
  EXPECT_LE(colourDistance(screenPixel(box, 0, 0, true), blend(patternBehind(box, 0, 0), 0, 90)),
            kTolerance);
}

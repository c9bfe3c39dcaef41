// The main window as the user first sees it: every control at its place with its text and parent,
// the result lists' columns, the page switch, and notifications reaching the main window from
// controls inside pages and group boxes.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/events.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "skin/core/window_props.h"
#include "support/wait.h"

namespace {

// One row of the layout table. It holds the addresses of the global handles, not their values, so
// the table can be built before the window exists and each handle is read when the test runs. A
// null text means that the text is not compared.
struct Expected {
  const char* name;
  HWND* control;
  HWND* parent;  // nullptr: the main window
  const char* className;
  int x, y, width, height;
  const char* text;
};

// Positions are relative to the direct parent, so offsets add up through the nesting: 编辑框1 at (8,
// 16) in 分组框3 at (8, 8) in 选择夹1 at (8, 112) comes to (24, 136) in the main window. Groups of
// different pages share the same place, such as 分组框3 and 分组框2, since one page shows at a time.
const Expected kTable[] = {
    {"图片框1", &图片框1, nullptr, "Static", 8, 32, 280, 72, ""},
    {"画板1", &画板1, nullptr, "Static", 304, 40, 136, 48, ""},
    {"选择夹1", &选择夹1, nullptr, "SysTabControl32", 8, 112, 440, 392, ""},
    {"分组框6", &分组框6, nullptr, "Button", 8, 504, 440, 64, ""},
    {"标签4", &标签4, &分组框6, "Static", 8, 16, 144, 16, "MV信息"},
    {"标签1", &标签1, &分组框6, "Static", 152, 16, 176, 16, "下载信息"},
    {"按钮4", &按钮4, &分组框6, "Button", 336, 12, 44, 22, "暂停"},
    {"按钮5", &按钮5, &分组框6, "Button", 388, 12, 44, 22, "停止"},
    {"标签3", &标签3, &分组框6, "Static", 8, 40, 144, 16, "下载速度"},
    {"标签2", &标签2, &分组框6, "Static", 152, 40, 280, 16, "进度"},
    {"分组框3", &分组框3, &选择夹1, "Button", 8, 8, 336, 48, "地址"},
    {"编辑框1", &编辑框1, &分组框3, "Edit", 8, 16, 320, 24, ""},
    {"按钮2", &按钮2, &选择夹1, "Button", 352, 16, 80, 40, "单曲解析"},
    {"分组框4", &分组框4, &选择夹1, "Button", 8, 64, 424, 320, "分析结果"},
    {"超级列表框2", &超级列表框2, &分组框4, "SysListView32", 8, 16, 408, 296, ""},
    {"分组框2", &分组框2, &选择夹1, "Button", 8, 8, 336, 48, "地址"},
    {"编辑框2", &编辑框2, &分组框2, "Edit", 8, 16, 320, 24, ""},
    {"按钮1", &按钮1, &选择夹1, "Button", 352, 16, 80, 40, "批量解析"},
    {"分组框1", &分组框1, &选择夹1, "Button", 8, 64, 424, 320, "分析结果"},
    {"超级列表框1", &超级列表框1, &分组框1, "SysListView32", 8, 16, 408, 240, ""},
    {"进度条1", &进度条1, &分组框1, "msctls_progress32", 8, 264, 408, 16, ""},
    {"选择框1", &选择框1, &分组框1, "Button", 16, 288, 56, 24, "全选"},
    {"选择框2", &选择框2, &分组框1, "Button", 72, 288, 80, 24, "只选超清"},
    {"选择框3", &选择框3, &分组框1, "Button", 152, 288, 80, 24, "只选高清"},
    {"选择框4", &选择框4, &分组框1, "Button", 232, 288, 80, 24, "只选普清"},
    {"按钮3", &按钮3, &分组框1, "Button", 336, 288, 80, 24, "批量下载"},
    {"分组框5", &分组框5, &选择夹1, "Button", 8, 8, 424, 376, ""},
    {"标签5", &标签5, &分组框5, "Static", 8, 24, 408, 344, nullptr},
};

// The button type is a number in the low four bits, not a set of flags, so it has to be masked and
// compared whole. BS_GROUPBOX is 7 and BS_AUTOCHECKBOX is 3; testing bits would take a group box
// for a check box.
LONG buttonType(HWND button) { return GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK; }

}  // namespace

TEST_F(MainWindowTest, WindowHasItsPlaceSizeAndNoSystemFrame) {
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right - rect.left, 461);
  EXPECT_EQ(rect.bottom - rect.top, 574);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, and both must be clear to give
  // zero.
  EXPECT_EQ(style & WS_CAPTION, 0) << "no system caption";
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "no sizing border";
  EXPECT_EQ(MainWindow, window);
  EXPECT_NE(windowText(window).find("Qorvandu"), std::string::npos);
}

TEST_F(MainWindowTest, EveryControlHasItsPlaceSizeTextAndParent) {
  for (const Expected& row : kTable) {
    SCOPED_TRACE(row.name);
    const HWND control = *row.control;
    // An assertion, because the checks below mean nothing without a live window; the trace above
    // names the row that failed.
    ASSERT_TRUE(IsWindow(control));
    EXPECT_EQ(GetParent(control), row.parent ? *row.parent : window);
    EXPECT_EQ(className(control), row.className);
    const RECT rect = childRect(control);
    EXPECT_EQ(rect.left, row.x);
    EXPECT_EQ(rect.top, row.y);
    EXPECT_EQ(rect.right - rect.left, row.width);
    EXPECT_EQ(rect.bottom - rect.top, row.height);
    // Only 标签5 has no text here; its long text is checked piece by piece in the about test.
    if (row.text) {
      EXPECT_EQ(windowText(control), row.text);
    }
  }
  for (HWND group : {分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6}) {
    EXPECT_EQ(buttonType(group), BS_GROUPBOX);
  }
  for (HWND box : {选择框1, 选择框2, 选择框3, 选择框4}) EXPECT_EQ(buttonType(box), BS_AUTOCHECKBOX);
  // Push buttons, which the skin draws itself (owner drawing) once it has taken them over.
  for (HWND button : {按钮1, 按钮2, 按钮3, 按钮4, 按钮5}) {
    // Owner drawing is itself a button type, so it replaces BS_PUSHBUTTON under the mask instead
    // of adding to it. The property decides which of the two to expect, so the test holds whether
    // or not the skin has taken the button over.
    EXPECT_EQ(buttonType(button),
              readProp(button, prop::kOwnerIndex) ? BS_OWNERDRAW : BS_PUSHBUTTON)
        << windowText(button);
  }
  // The queue's buttons wait for a queue.
  EXPECT_FALSE(IsWindowEnabled(按钮4));
  EXPECT_FALSE(IsWindowEnabled(按钮5));
  EXPECT_EQ(SendMessageA(进度条1, PBM_GETPOS, 0, 0), 0);
}

// The four boxes sit side by side: none covers another, and a click on a box's square or on its
// text reaches that box.
TEST_F(MainWindowTest, EachQualityBoxTakesTheClicksOnItsSquareAndText) {
  const HWND boxes[] = {选择框1, 选择框2, 选择框3, 选择框4};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    SCOPED_TRACE(windowText(boxes[i]));
    const RECT rect = childRect(boxes[i]);
    if (i + 1 < std::size(boxes)) {
      // A RECT's right edge is exclusive, so touching boxes may have equal values: 选择框1 ends at 16
      // + 56 = 72, where 选择框2 begins.
      EXPECT_LE(rect.right, childRect(boxes[i + 1]).left);
    }
    const int middle = (rect.top + rect.bottom) / 2;
    // The first point falls on the square and the second on the text. For 选择框1 they are (22, 300)
    // and (46, 300), in the client coordinates of 分组框1 that ChildWindowFromPointEx expects.
    for (const POINT at : {POINT{rect.left + 6, middle}, POINT{rect.left + 30, middle}}) {
      EXPECT_EQ(ChildWindowFromPointEx(分组框1, at, CWP_SKIPINVISIBLE), boxes[i]) << at.x;
    }
  }
}

TEST_F(MainWindowTest, AboutTextExplainsUseAndNamesNoHost) {
  const std::string about = windowText(标签5);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(about.rfind("Qorvandu", 0), 0u) << "starts with the tool's name";
  for (const char* part : {"单曲解析", "批量解析", "只选超清", "只选高清", "只选普清", "全选",
                           "批量下载", "下载链接.txt", "mv"}) {
    EXPECT_NE(about.find(part), std::string::npos) << part;
  }
  for (const char* host : {"http", "www.", ".com", ".cn", "velvora."}) {
    EXPECT_EQ(about.find(host), std::string::npos) << host;
  }
}

// The status column "状态" at the right end takes its width from the link's: all four fit the list.
TEST_F(MainWindowTest, ResultListsAreReportViewsWithFourColumns) {
  for (HWND list : {超级列表框1, 超级列表框2}) {
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 4);
    // The widths add up to 50 + 150 + 140 + 60 = 400, within the 408 pixels of each list. A wider
    // column has to take its extra pixels from another one.
    const struct {
      const char* title;
      int width;
    } columns[] = {{"类型", 50}, {"MV标题", 150}, {"MV链接", 140}, {"状态", 60}};
    for (int i = 0; i < 4; ++i) {
      char title[32] = {};
      LVCOLUMNA column{};
      // The mask selects which fields the list fills in; the text also needs a buffer and its
      // size, which limits the copy.
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = title;
      column.cchTextMax = sizeof title;
      ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
      EXPECT_STREQ(title, columns[i].title);
      EXPECT_EQ(column.cx, columns[i].width);
    }
    EXPECT_EQ(listRowCount(list), 0);
  }
}

TEST_F(MainWindowTest, TimersAreIdleAtStart) {
  // KillTimer succeeds only for a timer that exists.
  EXPECT_FALSE(KillTimer(window, 时钟));
  EXPECT_FALSE(KillTimer(window, 时钟1));
}

namespace {

// The top-level controls of each page, and of no other page.
std::vector<HWND> pageControls(int page) {
  switch (page) {
    case 0:
      return {分组框3, 编辑框1, 按钮2, 分组框4, 超级列表框2};
    case 1:
      return {分组框2, 编辑框2, 按钮1, 分组框1, 超级列表框1, 进度条1, 按钮3, 选择框1};
    default:
      return {分组框5, 标签5};
  }
}

// Goes through all three pages, so a control left over from the previous page fails as surely as a
// missing one. The controls outside the pages must stay visible whichever page is shown.
void expectOnlyPageVisible(int shown) {
  for (int page = 0; page < 3; ++page) {
    for (HWND control : pageControls(page)) {
      EXPECT_EQ(IsWindowVisible(control) != FALSE, page == shown)
          << "page " << page << " control " << GetDlgCtrlID(control) << " with page " << shown
          << " shown";
    }
  }
  for (HWND always : {图片框1, 画板1, 选择夹1, 分组框6, 标签1, 标签2, 标签3, 标签4}) {
    EXPECT_TRUE(IsWindowVisible(always));
  }
}

}  // namespace

TEST_F(MainWindowTest, StartsOnTheSingleParsePage) {
  EXPECT_EQ(currentPage(), 0);
  expectOnlyPageVisible(0);
}

TEST_F(MainWindowTest, SettingThePageShowsExactlyThatPage) {
  // The repeated 2 checks that choosing the current page again does not hide it. The sequence ends
  // on 1, the page that must survive the out-of-range call below.
  for (int page : {1, 2, 0, 2, 2, 1}) {
    setCurrentPage(page);
    EXPECT_EQ(currentPage(), page);
    expectOnlyPageVisible(page);
  }
  setCurrentPage(7);  // out of range: nothing changes
  EXPECT_EQ(currentPage(), 1);
  expectOnlyPageVisible(1);
}

TEST_F(MainWindowTest, ClickingATabHeaderSwitchesThePage) {
  // The window starts on page 0, so each of these clicks is a real change of page.
  for (int page : {2, 1, 0}) {
    RECT item{};
    ASSERT_TRUE(SendMessageA(选择夹1, TCM_GETITEMRECT, page, reinterpret_cast<LPARAM>(&item)));
    // Item rectangles and mouse messages both use the tab control's client coordinates, so the
    // point needs no conversion: the middle of the header, two pixels below its top.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, item.top + 2);
    SendMessageA(选择夹1, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(选择夹1, WM_LBUTTONUP, 0, at);
    testsupport::pumpMessages();
    EXPECT_EQ(currentPage(), page);
    expectOnlyPageVisible(page);
  }
}

namespace {
// Shared by the handlers below, which take no arguments and so each record their own control. A
// test that counts must reset clicks first, since the value outlives the test.
int clicks = 0;
HWND lastClicked = nullptr;
void countClick2() { ++clicks, lastClicked = 按钮2; }
void countClick3() { ++clicks, lastClicked = 按钮3; }
void countBox4() { ++clicks, lastClicked = 选择框4; }
void countDoubleClick() { ++clicks, lastClicked = 超级列表框2; }
}  // namespace

TEST_F(MainWindowTest, NotificationsFromPagesAndGroupBoxesReachTheMainWindow) {
  clicks = 0;
  bindControlEvent(按钮2, BN_CLICKED, countClick2);  // child of the tab control
  bindControlEvent(按钮3, BN_CLICKED, countClick3);  // child of a group box on page 2
  bindControlEvent(选择框4, BN_CLICKED, countBox4);
  bindControlEvent(超级列表框2, NM_DBLCLK, countDoubleClick);  // WM_NOTIFY through a group box

  // BM_CLICK makes the button send BN_CLICKED to its direct parent, here the tab control, so the
  // handler runs only if the container passes the notification on.
  SendMessageA(按钮2, BM_CLICK, 0, 0);
  EXPECT_EQ(lastClicked, 按钮2);
  // Pages count from zero: index 1 is the second page, which holds 按钮3 and 选择框4.
  setCurrentPage(1);
  SendMessageA(按钮3, BM_CLICK, 0, 0);
  EXPECT_EQ(lastClicked, 按钮3);
  SendMessageA(选择框4, BM_CLICK, 0, 0);
  EXPECT_EQ(lastClicked, 选择框4);
  EXPECT_EQ(SendMessageA(选择框4, BM_GETCHECK, 0, 0), BST_CHECKED) << "the box checks itself";

  setCurrentPage(0);
  // Row 0 also proves that the list was empty; the double click needs a row to land on.
  ASSERT_EQ(listAppendRow(超级列表框2, "超清"), 0);
  testsupport::pumpMessages();
  RECT row{};
  // LVM_GETITEMRECT reads the wanted part of the row from left before it overwrites the rectangle,
  // so this must be set before the call.
  row.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageA(超级列表框2, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
  const LPARAM at = MAKELPARAM(row.left + 10, (row.top + row.bottom) / 2);
  SendMessageA(超级列表框2, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(超级列表框2, WM_LBUTTONUP, 0, at);
  testsupport::pumpMessages();
  EXPECT_EQ(lastClicked, 超级列表框2);
  // One each for 按钮2, 按钮3, 选择框4 and the list's double click; a notification delivered twice would
  // raise the total.
  EXPECT_EQ(clicks, 4);
}

TEST_F(MainWindowTest, RoutingSurvivesALaterSubclassOfAContainer) {
  // A skin replaces a container's procedure and passes what it does not handle to the previous
  // one; the routing must keep working underneath it.
  static WNDPROC previous = nullptr;
  // Static because a lambda used as a window procedure cannot capture locals. The count is then
  // reset by hand, as a static keeps its value if the test runs again in the same process.
  static int seen = 0;
  seen = 0;
  previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(分组框1, GWLP_WNDPROC));
  SetWindowLongPtrA(
      分组框1, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_COMMAND) ++seen;
        // The saved value goes through CallWindowProcA because GetWindowLongPtrA may return a
        // handle that cannot be called as a function.
        return CallWindowProcA(previous, w, m, wp, lp);
      }));
  clicks = 0;
  bindControlEvent(按钮3, BN_CLICKED, countClick3);
  setCurrentPage(1);
  SendMessageA(按钮3, BM_CLICK, 0, 0);
  // 按钮3 is a direct child of 分组框1, so its single WM_COMMAND passes the new procedure once, and the
  // bound handler then runs once from below it.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(clicks, 1);
  // Puts the former procedure back, so the group box no longer calls into this test when the
  // window is torn down.
  SetWindowLongPtrA(分组框1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

TEST_F(MainWindowTest, DestroyingTheWindowEndsTheMessageLoopAndForgetsTheControls) {
  DestroyWindow(window);
  MSG message;
  bool quit = false;
  // Empties the whole queue instead of stopping at WM_QUIT, so no message of this window is left
  // for the next test.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    DispatchMessageA(&message);
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(MainWindow, nullptr);
  // The handles are globals that outlive the window; one left set would name a destroyed control.
  // 按钮1 sits in the tab control and 超级列表框1 one level deeper, in a group box.
  EXPECT_EQ(按钮1, nullptr);
  EXPECT_EQ(超级列表框1, nullptr);
}

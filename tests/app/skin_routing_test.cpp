// The main window's controls taken over by the skin still reach their handlers: clicks and
// double-clicks go through the skin's procedures and the containers' forwarding alike.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/controls.h"
#include "app/events.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"
#include "support/wait.h"

namespace {

// Each test starts with a skinned main window, no clicks counted and the tab control and six group
// boxes handed to the skin, so a posted message passes through the whole chain before a handler
// counts it.
class SkinRoutingTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The counts outlive a single test, and the tests wait for a count of exactly 1, so a
    // left-over click would spoil them.
    controlClicks().clear();
    // The window's creation has made it a skinned frame already.
    index = frameIndexOf(window);
    // A fatal failure here makes gtest skip the test body, which would otherwise compare against a
    // meaningless index.
    ASSERT_GE(index, 1);
    for (HWND container : {选择夹1, 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6})
      skinContainer(container,
                    ContainerOptions{.backColour = GetSysColor(COLOR_BTNFACE), .alpha = 0});
  }
  int index = 0;
};

// Posts the messages instead of sending them: nothing happens until the thread's message loop
// takes them, so the caller has to wait for the effect.
void postClick(HWND control, bool twice) {
  RECT client{};
  GetClientRect(control, &client);
  // The client rectangle starts at 0,0, so halves of right and bottom are the centre: 100 by 30
  // gives 50,15.
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
  if (twice) {
    PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(control, WM_LBUTTONUP, 0, at);
  }
}

}  // namespace

TEST_F(SkinRoutingTest, EveryControlIsTakenOverByTheSkin) {
  for (HWND control : {按钮1, 按钮2, 按钮3, 编辑框1, 编辑框2, 超级列表框1, 超级列表框2, 进度条1,
                       选择框1, 选择框2, 选择框3, 选择框4, 分组框1, 分组框6, 选择夹1}) {
    EXPECT_EQ(readProp(control, prop::kOwnerIndex), index) << windowText(control);
  }
}

TEST_F(SkinRoutingTest, ClicksOfButtonsAndCheckBoxesReachTheirHandlers) {
  struct Bound {
    HWND control;
    void (*handler)();
    int page;
  };
  // The template takes the address of the handle variable, which is a constant, while the handle
  // itself exists only at run time.
  const Bound bound[] = {
      {按钮2, countClick<&按钮2>, 0},     {按钮1, countClick<&按钮1>, 1},
      {按钮3, countClick<&按钮3>, 1},     {选择框1, countClick<&选择框1>, 1},
      {选择框2, countClick<&选择框2>, 1}, {选择框3, countClick<&选择框3>, 1},
      {选择框4, countClick<&选择框4>, 1},
  };
  for (const Bound& b : bound) bindControlEvent(b.control, BN_CLICKED, b.handler);
  for (const Bound& b : bound) {
    // The control's page is brought up first, and each click is awaited before the page changes
    // again.
    setCurrentPage(b.page);
    postClick(b.control, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return controlClicks()[b.control] == 1; }, 3000))
        << windowText(b.control);
  }
  // A check box clicked by the user also toggles.
  EXPECT_EQ(SendMessageA(选择框3, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(SkinRoutingTest, DoubleClicksOnTheListsReachTheirHandlers) {
  for (HWND list : {超级列表框1, 超级列表框2}) (void)listAppendRow(list, "超清");
  bindControlEvent(超级列表框2, NM_DBLCLK, countClick<&超级列表框2>);
  bindControlEvent(超级列表框1, NM_DBLCLK, countClick<&超级列表框1>);
  for (int page : {0, 1}) {
    setCurrentPage(page);
    const HWND list = page == 0 ? 超级列表框2 : 超级列表框1;
    // LVM_GETITEMRECT reads the wanted part of the row from the left member, then overwrites the
    // whole rectangle.
    RECT row{LVIR_BOUNDS};
    SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The point must lie on row 0, so it is taken from the row's own rectangle and not from the
    // centre of the list.
    const LPARAM at = MAKELPARAM(row.left + 10, (row.top + row.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(testsupport::waitUntil([&] { return controlClicks()[list] == 1; }, 3000)) << page;
  }
}

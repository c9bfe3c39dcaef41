// The main window's group boxes and labels taken over by the skin when the window is created, on
// every page: registered in order with their arguments, drawn by the skin also where a page was
// hidden at set-up, status lines changing on screen at once, and the keyboard still reaching the
// handlers.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/controls.h"
#include "app/events.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

class MainWindowControlsSkinTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    controlClicks().clear();
    // The window's creation has made it a skinned frame and registered its group boxes and labels.
    index = frameIndexOf(window);
    ASSERT_GE(index, 1);
  }
  // Has the tab control's pages' direct children (按钮1, 按钮2) skinned, as the tab control's
  // panel does in the program.
  void registerTabControl() {
    skinContainer(选择夹1, ContainerOptions{.backColour = 0xFFFFFF, .alpha = 0});
  }
  SkinWindowRecord& record() { return *skinRecordAt(index); }
  int index = 0;
};

// Pixels of the control's client area that no visible child covers.
std::vector<COLORREF> uncovered(HWND control, const std::vector<COLORREF>& image) {
  RECT client{};
  GetClientRect(control, &client);
  std::vector<RECT> children;
  for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) children.push_back(childRectInParent(child));
  }
  std::vector<COLORREF> kept;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const POINT p{x, y};
      if (std::none_of(children.begin(), children.end(),
                       [p](const RECT& r) { return PtInRect(&r, p) != FALSE; }))
        kept.push_back(image[static_cast<std::size_t>(y) * client.right + x]);
    }
  return kept;
}

// The bare skin behind the control: its place in the window's back buffer.
std::vector<COLORREF> bareSkin(SkinWindowRecord& owner, HWND control) {
  const RECT place = controlClientRectInFrame(control);
  std::vector<COLORREF> pixels;
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x)
      pixels.push_back(pixelAt(owner.backBuffer.dc(), x, y));
  return pixels;
}

}  // namespace

TEST_F(MainWindowControlsSkinTest, GroupBoxesAndLabelsAreRegisteredInOrderWithTheirArguments) {
  int previous = 0;
  for (HWND group : {分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6}) {
    SCOPED_TRACE(windowText(group));
    const int at = findRecord(record().containers, group);
    ASSERT_GT(at, previous) << "registered in order";
    previous = at;
    const ContainerSkin& container = record().containers[static_cast<std::size_t>(at) - 1];
    EXPECT_EQ(container.kind, kContainerGroupBox);
    EXPECT_TRUE(container.draw);
    EXPECT_EQ(container.fillColour, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(container.fillAlpha, 0);
    EXPECT_EQ(readProp(group, prop::kIndex), at);
    EXPECT_EQ(readProp(group, prop::kOwnerIndex), index);
  }
  const HWND labels[] = {标签1, 标签2, 标签3, 标签4, 标签5};
  ASSERT_EQ(record().labels.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    const LabelSkin& label = record().labels[static_cast<std::size_t>(i)];
    EXPECT_EQ(label.window, labels[i]);
    EXPECT_EQ(label.textColour, 0xFFFFFFu);
    EXPECT_TRUE(label.glow);
    EXPECT_EQ(label.glowColour, i < 4 ? 0x000000 : 0xFF0000);
    EXPECT_EQ(label.alignment, 1);
    EXPECT_EQ(label.lineAlignment, 1);
    EXPECT_EQ(label.wordWrap, i == 4);
    EXPECT_EQ(label.font.face, "宋体");
    EXPECT_EQ(label.font.size, 12);
  }
  // The controls inside the group boxes are skinned with them, also on the hidden pages.
  for (HWND control : {选择框1, 选择框2, 选择框3, 选择框4, 按钮3})
    EXPECT_EQ(readProp(control, prop::kOwnerIndex), index) << windowText(control);
}

TEST_F(MainWindowControlsSkinTest, EveryPageIsDrawnByTheSkinAlsoPagesHiddenAtSetUp) {
  registerTabControl();
  record().active = true;  // an erase then has everything drawn afresh
  struct Page {
    int number;
    std::vector<HWND> drawn;
  };
  const Page pages[] = {
      {0, {分组框3, 分组框4, 按钮2, 分组框6, 标签1, 标签2, 标签3, 标签4}},
      {1, {分组框2, 分组框1, 按钮1, 按钮3, 选择框1, 选择框2, 选择框3, 选择框4, 分组框6, 标签1}},
      {2, {分组框5, 标签5, 分组框6, 标签4}},
  };
  for (const Page& page : pages) {
    setCurrentPage(page.number);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (HWND control : page.drawn) {
      SCOPED_TRACE(testing::Message() << "page " << page.number + 1 << " " << windowText(control));
      const std::vector<COLORREF> composite = compositeImage(control);
      EXPECT_NE(uncovered(control, composite), uncovered(control, bareSkin(record(), control)))
          << "the skin drew it";
      EXPECT_EQ(uncovered(control, screenImage(control)), uncovered(control, composite))
          << "the screen shows the skin's image";
    }
  }
}

TEST_F(MainWindowControlsSkinTest, StatusLinesChangeOnScreenAtOnce) {
  for (const char* text : {"已下载 1%", "已下载 2%", "任务已完成，等候指令……"}) {
    SetWindowTextA(标签1, text);
    EXPECT_EQ(screenImage(标签1), compositeImage(标签1)) << text;
  }
  const std::vector<COLORREF> last = compositeImage(标签1);
  RedrawWindow(标签1, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(compositeImage(标签1), last);
}

// Focus moves through the window (this activates it, so the keys share one test).
TEST_F(MainWindowControlsSkinTest, SpaceTabAndEnterReachTheHandlersAndControls) {
  registerTabControl();
  bindControlEvent(选择框3, BN_CLICKED, countClick<&选择框3>);
  bindControlEvent(按钮3, BN_CLICKED, countClick<&按钮3>);
  bindControlEvent(按钮1, BN_CLICKED, countClick<&按钮1>);
  setCurrentPage(1);
  SetForegroundWindow(window);
  // Keys go through the dialog manager as in the program's message loop.
  const auto press = [&](HWND focus, WPARAM key) {
    if (focus) SetFocus(focus);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG msg{GetFocus(), message, key, 0, GetTickCount(), {}};
      if (!IsDialogMessageA(window, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    testsupport::pumpMessages();
  };
  for (HWND control : {选择框3, 按钮3, 按钮1}) {
    press(control, VK_SPACE);
    EXPECT_EQ(controlClicks()[control], 1) << windowText(control);
  }
  EXPECT_EQ(SendMessageA(选择框3, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(screenImage(选择框3), compositeImage(选择框3));
  SetFocus(编辑框2);
  press(nullptr, VK_TAB);
  EXPECT_EQ(GetFocus(), 按钮1);
  // Tab made it the default button, as the system's dialog manager does; Enter clicks it, and the
  // skin still draws it.
  press(nullptr, VK_RETURN);
  EXPECT_EQ(controlClicks()[按钮1], 2);
  EXPECT_EQ(GetWindowLongPtrA(按钮1, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

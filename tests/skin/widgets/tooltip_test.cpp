// The tooltip wrapper: tools over rectangles of their owner (or its whole client area), the tip
// shown with the text of the tool under the pointer, and the wrapping width.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "skin/widgets/tooltip.h"
#include "skin/widgets/widget_test_support.h"
#include "support/wait.h"

namespace {

struct ToolView {
  bool exists = false;
  RECT rect{};
  std::string text;
};

ToolView toolView(const Tooltip& tooltip, UINT_PTR id) {
  char text[256] = {};
  TTTOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = tooltip.owner();
  info.uId = id;
  info.lpszText = text;
  ToolView view;
  view.exists =
      SendMessageA(tooltip.window(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
  if (!view.exists) return view;
  view.rect = info.rect;
  SendMessageA(tooltip.window(), TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  view.text = text;
  return view;
}

int toolCount(const Tooltip& tooltip) {
  return static_cast<int>(SendMessageA(tooltip.window(), TTM_GETTOOLCOUNT, 0, 0));
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Puts the pointer over a point of the owner and lets the tooltip see it move there.
void hoverOwnerAt(HWND owner, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(owner, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageA(owner, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

}  // namespace

TEST(TooltipTest, ToolsCoverTheirRectanglesOrTheWholeClientArea) {
  PlainWindow owner(300, 120);
  Tooltip tooltip;
  ASSERT_NE(tooltip.create(owner.window()), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(tooltip.window(), GWL_STYLE) & TTS_BALLOON, 0);
  const RECT left{0, 0, 100, 50};
  tooltip.addTool(&left, "左边", 1);
  tooltip.addTool(nullptr, "整个窗口", 2);
  EXPECT_EQ(toolCount(tooltip), 2);
  const ToolView one = toolView(tooltip, 1), two = toolView(tooltip, 2);
  EXPECT_TRUE(sameRect(one.rect, left));
  EXPECT_EQ(one.text, "左边");
  EXPECT_TRUE(sameRect(two.rect, RECT{0, 0, 300, 120}));
  EXPECT_EQ(two.text, "整个窗口");

  tooltip.setToolRect(1, RECT{100, 0, 200, 50});
  tooltip.setToolText(1, "中间");
  EXPECT_TRUE(sameRect(toolView(tooltip, 1).rect, RECT{100, 0, 200, 50}));
  EXPECT_EQ(toolView(tooltip, 1).text, "中间");

  tooltip.deleteTool(7);  // never added
  EXPECT_EQ(toolCount(tooltip), 2);
  tooltip.deleteTool(1);
  EXPECT_EQ(toolCount(tooltip), 1);
  EXPECT_FALSE(toolView(tooltip, 1).exists);
}

TEST(TooltipTest, ThePointerOverAToolShowsItsText) {
  PlainWindow owner(300, 120);
  Tooltip tooltip;
  tooltip.create(owner.window());
  const RECT left{0, 0, 100, 120}, right{150, 0, 300, 120};
  tooltip.addTool(&left, "左边的提示", 1);
  tooltip.addTool(&right, "右边的提示", 2);
  // The tip shows once the pointer has rested on the tool for the initial delay.
  hoverOwnerAt(owner.window(), 220, 60);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return IsWindowVisible(tooltip.window()) != FALSE; }, 5000));
  char text[64] = {};
  TTTOOLINFOA current{};
  current.cbSize = TTTOOLINFOA_V1_SIZE;
  current.lpszText = text;
  ASSERT_TRUE(
      SendMessageA(tooltip.window(), TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.uId, 2u);
  EXPECT_STREQ(text, "右边的提示");
}

TEST(TooltipTest, LongTipsWrapAtSixHundredPixels) {
  PlainWindow owner(300, 120);
  Tooltip tooltip;
  tooltip.create(owner.window());
  EXPECT_EQ(SendMessageA(tooltip.window(), TTM_GETMAXTIPWIDTH, 0, 0), 600);
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "很长的提示文字 ";
  tooltip.addTool(nullptr, longText, 1);
  hoverOwnerAt(owner.window(), 150, 60);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return IsWindowVisible(tooltip.window()) != FALSE; }, 5000));
  RECT tip{};
  GetWindowRect(tooltip.window(), &tip);
  // One line of that text would be far wider than 600 pixels; wrapped, it is narrow and tall.
  EXPECT_LE(tip.right - tip.left, 640);
  EXPECT_GT(tip.bottom - tip.top, 40);
}

TEST(TooltipTest, TheObjectTakesItsWindowWithIt) {
  HWND window = nullptr;
  {
    PlainWindow owner(100, 100);
    Tooltip tooltip;
    window = tooltip.create(owner.window());
    ASSERT_TRUE(IsWindow(window));
    Tooltip moved = std::move(tooltip);
    EXPECT_EQ(tooltip.window(), nullptr);
    EXPECT_EQ(moved.window(), window);
  }
  EXPECT_FALSE(IsWindow(window));
}

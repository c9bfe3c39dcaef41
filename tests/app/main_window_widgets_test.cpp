// The main window's widgets as the program sets them up: the page bar switches the pages, the tab
// control's own headers never show under its panel, and the logo plays.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/controls.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/main_window_skin.h"
#include "app_fixture.h"
#include "skin/core/gdi_handles.h"
#include "skin/support/skin_test_support.h"
#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/panel_record.h"
#include "support/wait.h"

namespace {

// Centre of bar button n (85 x 70, 5 apart) in the bar's host.
POINT barButtonCentre(int n) { return POINT{(n - 1) * 90 + 42, 35}; }

// SendMessageA returns only after the bar's host has handled the message, so the tests can read
// the page right after a click. Button 2 is clicked at (132, 35), as (2 - 1) * 90 + 42 = 132.
void clickBarButton(int n) {
  const POINT at = barButtonCentre(n);
  SendMessageA(图片框1, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageA(图片框1, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

}  // namespace

TEST_F(MainWindowTest, ThePageBarHoldsTheThreePageButtonsWithTheFirstChecked) {
  const ButtonBarRecord* bar = barRecordOf(图片框1);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->exclusive);
  EXPECT_EQ(pageBar.getCaption(1), "单曲解析");
  EXPECT_EQ(pageBar.getCaption(2), "批量解析");
  EXPECT_EQ(pageBar.getCaption(3), "关于");
  EXPECT_TRUE(pageBar.isChecked(1));
  EXPECT_FALSE(pageBar.isChecked(2));
  EXPECT_EQ(bar->fontSize, 13);
  EXPECT_TRUE(bar->outlinedText);
  EXPECT_TRUE(bar->themeText);
  EXPECT_EQ(bar->outlineColour, 0x0080FFu);
  // Pages count from 0 and bar buttons from 1, so button n belongs to page n - 1.
  EXPECT_EQ(currentPage(), 0);
  for (int n = 1; n <= 3; ++n) {
    const RECT r = pageBar.getButtonRect(n);
    EXPECT_EQ(r.left, (n - 1) * 90);
    EXPECT_EQ(r.right - r.left, 85);
    EXPECT_EQ(r.bottom - r.top, 70);
  }
}

TEST_F(MainWindowTest, TheBarButtonsSwitchThePages) {
  // The repeated steps click a button that is already checked: it must stay checked and keep its
  // page, not toggle off.
  struct Step {
    int button;
    int page;
  } steps[] = {{2, 1}, {3, 2}, {3, 2}, {1, 0}, {1, 0}, {2, 1}};
  for (const Step& step : steps) {
    clickBarButton(step.button);
    EXPECT_EQ(currentPage(), step.page) << step.button;
    EXPECT_TRUE(pageBar.isChecked(step.button));
    for (int other = 1; other <= 3; ++other) {
      if (other != step.button) EXPECT_FALSE(pageBar.isChecked(other));
    }
  }
  // Called directly, without a click. The last step left page 1 showing, so reaching page 2 is the
  // handler's own work.
  onBarButtonClicked(3);
  EXPECT_EQ(currentPage(), 2);
}

TEST_F(MainWindowTest, APageChangedOnTheTabControlChecksItsBarButton) {
  RECT item{};
  // Index 2 is the third header, since the tab control counts its items from 0; hence page 2 and
  // button 3 below.
  ASSERT_TRUE(SendMessageA(选择夹1, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, item.top + 2);
  SendMessageA(选择夹1, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(选择夹1, WM_LBUTTONUP, 0, at);
  testsupport::pumpMessages();
  EXPECT_EQ(currentPage(), 2);
  EXPECT_TRUE(pageBar.isChecked(3));
  EXPECT_FALSE(pageBar.isChecked(1));
}

TEST_F(MainWindowTest, TheTabHeadersNeverShowUnderThePanel) {
  const PanelRecord* panel = panelRecordOf(选择夹1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->shape, kPanelRoundRect);
  EXPECT_TRUE(panel->border);
  EXPECT_EQ(panel->washStyle, 5);
  EXPECT_EQ(panel->washAlpha1, 50);
  EXPECT_EQ(panel->washAlpha2, 0);
  // The window starts on page 0, so this order makes each pass a real page change.
  for (int page : {1, 2, 0}) {
    clickBarButton(page + 1);
    // RDW_UPDATENOW has the control painted before the call returns, so the pixels read below
    // belong to the page just chosen.
    RedrawWindow(选择夹1, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The header strip, where no page control lies: the screen shows the panel's own image.
    const HDC image = tabPanel.getBackBuffer();
    ASSERT_NE(image, nullptr);
    const WindowDc screen(选择夹1);
    // Columns 1, 4, ... 427 and rows 1 to 7 give 1001 points a page. The ASSERT stops at the first
    // difference instead of reporting up to 1001 of them.
    for (int x = 1; x < 430; x += 3) {
      for (int y = 1; y < 8; ++y)
        ASSERT_EQ(pixelAt(screen.get(), x, y), pixelAt(image, x, y)) << x << "," << y;
    }
  }
}

TEST_F(MainWindowTest, TheLogoPlaysOnTheCanvas) {
  const PanelRecord* logo = panelRecordOf(画板1);
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->animations.size(), 1u);
  const PanelAnimation& animation = logo->animations[0];
  EXPECT_EQ(animation.width, 136);
  EXPECT_EQ(animation.height, 48);
  ASSERT_NE(animation.player, nullptr);
  // The logo may have been playing for some time, so progress is measured from the count at this
  // moment.
  const int shown = animation.player->framesShown();
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return animation.player->framesShown() >= shown + 3; }, 3000));
}

TEST_F(MainWindowTest, ClosingTheWindowWhileTheLogoPlaysEndsItsThread) {
  ASSERT_NE(panelRecordOf(画板1), nullptr);
  // Must be counted before the window goes, while the player's thread is still included.
  const int threads = testsupport::processThreadCount();
  DestroyWindow(window);
  // The player was joined while the canvas went.
  EXPECT_LE(testsupport::processThreadCount(), threads - 1);
  EXPECT_EQ(skinPanelCount(), 0);
  EXPECT_EQ(buttonBarCount(), 0);
}

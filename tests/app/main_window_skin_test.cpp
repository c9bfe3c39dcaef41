// The main window as the skin leaves it: a skinned frame with a 25-pixel caption, a minimize and a
// close button, the white title with its blue glow, the shrink effect on closing, the theme
// stretched behind everything and the rounded region; its caption buttons minimize and close it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/controls.h"
#include "app_fixture.h"
#include "graphics/gdip_image.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/theme_ahead.h"
#include "skin/core/theme_layer.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_render.h"
#include "support/wait.h"

namespace {

// Checks the skin through its own record of the main window as well as through Win32 calls, and
// works the caption buttons with mouse messages at fixed pixels.
class MainWindowSkinTest : public MainWindowTest {
 protected:
  // Looks the record up afresh on each call and dereferences the result directly, so the window
  // must be registered with the skin by then.
  SkinWindowRecord& frame() { return *skinRecordAt(frameIndexOf(window)); }
  // SendMessageA returns only after the window procedure has handled the message, so a test can
  // check the click's direct effects as soon as this returns. The real cursor does not move.
  void press(int x, int y) {
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

// Takes the largest of the three channel differences, so one wrong channel is not averaged away:
// (10, 20, 30) against (12, 15, 30) gives 5.
int channelDistance(COLORREF a, COLORREF b) {
  const int dr = abs(GetRValue(a) - GetRValue(b)), dg = abs(GetGValue(a) - GetGValue(b)),
            db = abs(GetBValue(a) - GetBValue(b));
  return std::max(dr, std::max(dg, db));
}

// Every pixel of the frame's back buffer.
std::vector<std::uint32_t> backBufferPixels(const SkinWindowRecord& record) {
  DIBSECTION section{};
  if (GetObjectA(record.backBuffer.bitmap(), sizeof section, &section) != sizeof section ||
      !section.dsBm.bmBits)
    return {};
  GdiFlush();
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  return {bits, bits + static_cast<std::size_t>(section.dsBm.bmWidth) * section.dsBm.bmHeight};
}

}  // namespace

TEST_F(MainWindowSkinTest, TheWindowIsASkinnedFrameWithMinimizeAndCloseButtons) {
  // Asserted first because frame() dereferences the record found under this index.
  ASSERT_GE(frameIndexOf(window), 1);
  SkinWindowRecord& record = frame();
  EXPECT_EQ(record.captionHeight, 25);
  ASSERT_EQ(record.buttonCount, 2);
  EXPECT_EQ(record.captionButtons[0].kind, kCaptionMinimize);
  EXPECT_EQ(record.captionButtons[1].kind, kCaptionClose);
  EXPECT_EQ(record.stripWidth, 68);
  // With a width of 68 the strip covers x 394 to 461, which includes the presses at 408 and 440 in
  // the button tests.
  EXPECT_EQ(record.stripX, 394);
  EXPECT_TRUE(record.showTitle);
  EXPECT_TRUE(record.sizable);
  EXPECT_EQ(record.closeEffect, kCloseEffectShrink);
  EXPECT_EQ(record.titleColour, 0xFFFFFFu);
  // A COLORREF is laid out as 0x00BBGGRR, so this value is pure blue.
  EXPECT_EQ(record.titleGlowColour, 0xFF0000);
  EXPECT_TRUE(record.titleGlow);
  EXPECT_EQ(record.titleFont, "宋体");
  EXPECT_EQ(record.titleFontSize, 12);
  EXPECT_TRUE(record.titleBold);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0) << "no system caption";
  EXPECT_NE(style & WS_SYSMENU, 0);
  // The theme and options that precede the frame.
  EXPECT_EQ(skin.imageMode, kImageStretched);
  EXPECT_TRUE(skin.transparentBackgrounds);
  EXPECT_EQ(skin.washAlpha, 0);
}

TEST_F(MainWindowSkinTest, TheThemeIsBehindEverythingAndTheRegionIsRounded) {
  SkinWindowRecord& record = frame();
  ASSERT_NE(record.backBuffer.dc(), nullptr) << "rendered when the window was shown";
  GdipBitmap theme;
  theme.loadFromBytes(skinPictureBytes(SkinPicture::Theme));
  for (POINT p : {POINT{230, 300}, POINT{100, 540}, POINT{400, 200}}) {
    // Maps the window pixel back to the theme pixel stretched onto it. For a theme 922 pixels
    // wide, x = 230 would read column 460.
    const ARGB source = theme.getPixel(p.x * static_cast<int>(theme.width()) / 461,
                                       p.y * static_cast<int>(theme.height()) / 574);
    // ARGB keeps red in bits 16 to 23 while COLORREF keeps it in the lowest byte, so the channels
    // are repacked before comparing.
    const COLORREF expected = RGB((source >> 16) & 0xFF, (source >> 8) & 0xFF, source & 0xFF);
    EXPECT_LE(channelDistance(GetPixel(record.backBuffer.dc(), p.x, p.y), expected), 8)
        << p.x << "," << p.y;
  }
  // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
  // has none. The copy belongs to the test, which deletes it.
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  // The last pixel of a 461 by 574 window, diagonally opposite (0, 0).
  EXPECT_FALSE(PtInRegion(region, 460, 573));
  EXPECT_TRUE(PtInRegion(region, 230, 0));
  DeleteObject(region);
}

TEST_F(MainWindowSkinTest, TheMinimizeButtonMinimizesTheWindow) {
  press(408, 10);
  testsupport::pumpMessages();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_TRUE(frame().minimized);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

TEST_F(MainWindowSkinTest, TheCloseButtonClosesTheWindowAndEndsTheMessageLoop) {
  press(440, 10);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(MainWindow, nullptr);
  MSG message;
  bool quit = false;
  // PeekMessageA returns nonzero for WM_QUIT too, unlike GetMessageA, so the loop must recognise
  // it itself. PM_REMOVE also takes it out of the thread's queue, where it could end a later loop.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    DispatchMessageA(&message);
  }
  EXPECT_TRUE(quit);
}

// The theme was decoded, its layer painted and the title drawn over it on another thread while the
// window was made; the first render took them in and shows what a render of its own shows.
TEST_F(MainWindowSkinTest, TheThemePreparedAheadShowsWhatARenderOfItsOwnShows) {
  EXPECT_FALSE(themeAheadPending()) << "taken by the render for the first showing";
  const auto prepared = backBufferPixels(frame());
  ASSERT_EQ(prepared.size(), 461u * 574u);
  forgetThemeLayers();
  frame().keptTitle = KeptImage{};
  renderFrame(frameIndexOf(window), nullptr, false);
  EXPECT_EQ(backBufferPixels(frame()), prepared);
}

// The caption under the mouse: hover fades of the caption buttons (with the real pointer and
// tick by tick), press and release, caption dragging, the eight sizing zones, double-click.
#include <windows.h>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "skin/core/skin_state.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_mouse.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

// The fixture's default window size, repeated here. backBufferPixels and changedArea take the
// width as the row length, so these must change together with the defaults.
constexpr int kWidth = 461, kHeight = 574;

class FrameMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The theme goes first because setSkinTheme puts the default accent back and would overwrite
    // the red.
    useMainWindowTheme();
    // A pure red accent tells the hover layer from the blue-green theme.
    skin.accentColour = RGB(255, 0, 0);
    // Some tests move the real pointer, so its place is kept here and restored in TearDown.
    GetCursorPos(&savedCursor);
  }
  void TearDown() override { SetCursorPos(savedCursor.x, savedCursor.y); }
  POINT savedCursor{};
};

// A point of the button's top rows, away from its glyph.
POINT hoverSample(const SkinWindowRecord& record, int b) {
  const RECT r = captionButtonBounds(record, b);
  return {r.left + 3, r.top + 2};
}

// Red minus the mean of green and blue: pure red gives 255, any grey gives 0 and a blue-green
// comes out negative. A growing share of the red accent therefore raises the value.
int redness(COLORREF c) { return red(c) - (green(c) + blue(c)) / 2; }

// Moves the real pointer, which takes screen coordinates, and leaves it to Windows to produce the
// mouse messages. SkinnedFrame::mouse sends the message itself and leaves the pointer alone.
void pointerTo(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
}

}  // namespace

TEST_F(FrameMouseTest, TheRealPointerFadesAButtonInAndOut) {
  // Topmost, because the pointer must land on this window and the screen pixel read below must be
  // its own.
  SkinnedFrame frame({.x = 700, .y = 300, .topmost = true});
  const SkinWindowRecord& record = *frame.record();
  const POINT sample = hoverSample(record, 1);
  const COLORREF normal = frame.backPixel(sample.x, sample.y);
  pointerTo(frame.window(), sample.x + 8, 10);
  // Step 8 is the end of the fade-in, so the colour read below is the final one.
  ASSERT_TRUE(testsupport::waitUntil([&] { return record.fadeIn.step == 8; }, 3000));
  EXPECT_EQ(record.fadeIn.button, 1);
  EXPECT_EQ(record.hoveredButton, 1);
  EXPECT_TRUE(record.hoverTimerOn);
  EXPECT_TRUE(record.mouseTracked);
  const COLORREF lit = frame.backPixel(sample.x, sample.y);
  EXPECT_GT(redness(lit), redness(normal) + 100);
  // The back buffer is painted before the screen shows it, so the screen is polled until it
  // matches.
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return frame.screenPixel(sample.x, sample.y) == lit; }, 2000));

  // Away from the window: the fade-out runs to its end and the timer stops itself.
  SetCursorPos(5, 5);
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return !record.hoverTimerOn && record.fadeOut.button == 0; }, 3000));
  // KillTimer fails when there is no such timer, which shows that the timer itself is gone and not
  // just the flag.
  EXPECT_FALSE(KillTimer(frame.window(), hoverTimerId(frame.window())));
  EXPECT_EQ(record.hoveredButton, 0);
  EXPECT_LE(colourDistance(frame.backPixel(sample.x, sample.y), normal), 3);
}

TEST_F(FrameMouseTest, EachTickStepsTheFadeAndRepaintsOnlyThatButton) {
  SkinnedFrame frame;
  SkinWindowRecord& record = *frame.record();
  const POINT sample = hoverSample(record, 2);
  // Writes by hand the state that hovering leaves, so that the fade can be stepped one tick at a
  // time: button 2 at step 0, with the timer and the tracking marked as on.
  record.fadeIn = {2, 0};
  record.hoverTimerOn = true;
  record.mouseTracked = true;
  int previousRedness = redness(frame.backPixel(sample.x, sample.y));
  // Eight ticks complete the fade; the ninth and tenth check that it stays at its last step.
  for (int tick = 1; tick <= 10; ++tick) {
    const auto before = backBufferPixels(record, kWidth, kHeight);
    SendMessageA(frame.window(), WM_TIMER, hoverTimerId(frame.window()), 0);
    const auto after = backBufferPixels(record, kWidth, kHeight);
    RECT updated{};
    // GetUpdateRect answers FALSE when nothing awaits painting. The tick has to draw the button
    // itself and not invalidate the window.
    EXPECT_FALSE(GetUpdateRect(frame.window(), &updated, FALSE)) << tick << ": no full repaint";
    const int step = tick < 8 ? tick : 8;
    EXPECT_EQ(record.fadeIn.step, step) << tick;
    const RECT changed = changedArea(before, after, kWidth);
    if (tick <= 8) {
      // Inside the button and its separator columns.
      const RECT button = captionButtonBounds(record, 2);
      EXPECT_GE(changed.left, button.left - 1) << tick;
      // The bounds hold the button's width and height in right and bottom, so they are added to
      // left and top here. One extra pixel is allowed on the left, right and bottom.
      EXPECT_LE(changed.right, button.left + button.right + 1) << tick;
      EXPECT_GE(changed.top, button.top) << tick;
      EXPECT_LE(changed.bottom, button.top + button.bottom + 1) << tick;
      const int now = redness(frame.backPixel(sample.x, sample.y));
      // The tint must grow with each step; the message names the alpha, from 30 at step 1 to 240
      // at step 8.
      EXPECT_GT(now, previousRedness) << tick << ": alpha " << 30 * step;
      previousRedness = now;
    } else {
      // changedArea gives an empty rectangle when no pixel differs, while any change would make
      // right at least 1.
      EXPECT_EQ(changed.right, 0) << tick << ": nothing more to paint";
    }
  }
  EXPECT_TRUE(record.hoverTimerOn) << "the pointer is still over the strip";
}

TEST_F(FrameMouseTest, MovingToAnotherButtonFadesOneOutAndTheOtherIn) {
  SkinnedFrame frame;
  SkinWindowRecord& record = *frame.record();
  const POINT minimize = hoverSample(record, 1);
  const COLORREF minimizeNormal = frame.backPixel(minimize.x, minimize.y);
  record.mouseTracked = true;
  // With all three buttons present, x 380 lies on minimize (1), 405 on maximize (2) and 440 on
  // close (3).
  frame.mouse(WM_MOUSEMOVE, 380, 10);
  EXPECT_EQ(record.hoveredButton, 1);
  EXPECT_EQ(skin.hoveredCaptionButton, 1);
  EXPECT_EQ(record.fadeIn.button, 1);
  EXPECT_TRUE(record.hoverTimerOn);
  // Three ticks tint the minimize button part of the way, so that there is something to fade out.
  for (int i = 0; i < 3; ++i)
    SendMessageA(frame.window(), WM_TIMER, hoverTimerId(frame.window()), 0);
  // Minimize -> close: close fades in, minimize fades out from where it was.
  frame.mouse(WM_MOUSEMOVE, 440, 10);
  EXPECT_EQ(record.hoveredButton, 3);
  EXPECT_EQ(record.fadeIn.button, 3);
  EXPECT_EQ(record.fadeIn.step, 0);
  EXPECT_EQ(record.fadeOut.button, 1);
  EXPECT_EQ(record.fadeOut.step, 0);
  SendMessageA(frame.window(), WM_TIMER, hoverTimerId(frame.window()), 0);
  // Close -> maximize while minimize still fades: that fade-out is finished at once.
  ASSERT_GT(redness(frame.backPixel(minimize.x, minimize.y)), redness(minimizeNormal) + 20);
  // The record has room for one fade-out. Close needs it now, so minimize must jump to its normal
  // look first, or it would stay partly red with nothing left to step it.
  frame.mouse(WM_MOUSEMOVE, 405, 10);
  EXPECT_EQ(record.fadeOut.button, 3);
  EXPECT_EQ(record.fadeIn.button, 2);
  EXPECT_LE(colourDistance(frame.backPixel(minimize.x, minimize.y), minimizeNormal), 3);
  // Out of the strip: the timer runs on until the last fade-out ends, then stops.
  frame.mouse(WM_MOUSEMOVE, 200, 200);
  // The flag drops at once when the pointer leaves the strip, while the ticks below still carry
  // the last fade-out to its end.
  EXPECT_FALSE(record.hoverTimerOn);
  EXPECT_EQ(skin.hoveredCaptionButton, 0);
  for (int i = 0; i < 8; ++i)
    SendMessageA(frame.window(), WM_TIMER, hoverTimerId(frame.window()), 0);
  EXPECT_EQ(record.fadeOut.button, 0);
  EXPECT_EQ(record.hoveredButton, 0);
}

TEST_F(FrameMouseTest, LeavingTheWindowFadesTheHoveredButtonOut) {
  SkinnedFrame frame;
  SkinWindowRecord& record = *frame.record();
  record.mouseTracked = true;
  frame.mouse(WM_MOUSEMOVE, 440, 10);
  // Sent by hand, as the real pointer was never over the window. Windows ends its tracking with
  // this message, so mouseTracked has to go false too.
  SendMessageA(frame.window(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(record.mouseTracked);
  EXPECT_EQ(record.hoveredButton, 0);
  EXPECT_EQ(record.fadeOut.button, 3);
  EXPECT_EQ(record.fadeIn.button, 0);
}

TEST_F(FrameMouseTest, PressAndReleaseOnACaptionButtonRunItsCommand) {
  struct Case {
    int x;
    WPARAM command;
  };
  // Each case gets its own frame, so the counts start from nothing. The commands are recorded but
  // not carried out, because passCommands is off, and so SC_CLOSE does not close the window.
  for (Case c : {Case{380, SC_MINIMIZE}, Case{405, SC_MAXIMIZE}, Case{440, SC_CLOSE}}) {
    SkinnedFrame frame;
    frame.mouse(WM_MOUSEMOVE, c.x, 10);
    frame.mouse(WM_LBUTTONDOWN, c.x, 10);
    EXPECT_EQ(frame.count(WM_NCLBUTTONDOWN), 0) << c.command << ": no drag from the strip";
    frame.mouse(WM_LBUTTONUP, c.x, 10);
    EXPECT_EQ(frame.count(WM_SYSCOMMAND, c.command), 1) << c.command;
    // Together with the line above: the expected command came once, and no other command came with
    // it.
    EXPECT_EQ(frame.count(WM_SYSCOMMAND), 1) << c.command;
  }
}

TEST_F(FrameMouseTest, APressedCloseButtonTurnsRed) {
  SkinnedFrame frame({.x = 700, .y = 300, .topmost = true});
  const RECT close = captionButtonBounds(*frame.record(), 3);
  const COLORREF before = frame.backPixel(close.left + 3, close.top + 1);
  // Pressed without a move beforehand, so the red comes from the press and not from a finished
  // hover fade.
  frame.mouse(WM_LBUTTONDOWN, 440, 10);
  const COLORREF pressed = frame.backPixel(close.left + 3, close.top + 1);
  EXPECT_GT(redness(pressed), redness(before) + 120);
  // The window's surface reaches the screen when the thread next processes its messages.
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return frame.screenPixel(close.left + 3, close.top + 1) == pressed; }, 2000));
}

TEST_F(FrameMouseTest, ReleasingOutsideThePressedButtonDoesNothing) {
  SkinnedFrame frame;
  frame.mouse(WM_LBUTTONDOWN, 380, 10);
  EXPECT_EQ(skin.hoveredCaptionButton, 1);
  // Takes the pointer out of the strip while the press is still open, so the release below no
  // longer lies on a button.
  frame.mouse(WM_MOUSEMOVE, 300, 100);
  frame.mouse(WM_LBUTTONUP, 300, 100);
  EXPECT_EQ(frame.count(WM_SYSCOMMAND), 0);
}

TEST_F(FrameMouseTest, PressesAlongTheBorderDragOrSize) {
  struct Case {
    const char* name;
    int x, y;
    bool drags;
    WPARAM command;  // 0: none
    LPCSTR cursor;
  };
  const int w = kWidth, h = kHeight;
  // One press per zone. A sizing command is SC_SIZE plus the WMSZ value of the side, so the left
  // edge gives 0xF001. Where zones overlap the table fixes which one wins: at (1, 20) the left
  // edge beats the caption, at (5, 2) the corner beats the top edge, and at (w - 2, 10) the button
  // strip beats the right edge.
  const Case cases[] = {
      {"caption", 100, 10, true, 0, nullptr},
      {"caption near the top-left corner", 5, 8, true, 0, nullptr},
      {"caption below the strip", 430, 24, true, 0, nullptr},
      {"left edge", 1, 300, false, SC_SIZE + WMSZ_LEFT, IDC_SIZEWE},
      {"right edge", w - 2, 300, false, SC_SIZE + WMSZ_RIGHT, IDC_SIZEWE},
      {"top edge", 200, 1, false, SC_SIZE + WMSZ_TOP, IDC_SIZENS},
      {"bottom edge", 200, h - 2, false, SC_SIZE + WMSZ_BOTTOM, IDC_SIZENS},
      {"top-left corner", 5, 2, false, SC_SIZE + WMSZ_TOPLEFT, IDC_SIZENWSE},
      {"top-right corner", w - 5, 2, false, SC_SIZE + WMSZ_TOPRIGHT, IDC_SIZENESW},
      {"bottom-left corner", 5, h - 4, false, SC_SIZE + WMSZ_BOTTOMLEFT, IDC_SIZENESW},
      {"bottom-right corner", w - 5, h - 4, false, SC_SIZE + WMSZ_BOTTOMRIGHT, IDC_SIZENWSE},
      {"left edge inside the caption", 1, 20, false, SC_SIZE + WMSZ_LEFT, IDC_SIZEWE},
      {"client area", 200, 300, false, 0, nullptr},
      {"the strip itself", w - 2, 10, false, 0, nullptr},
  };
  SkinnedFrame frame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one frame, so the messages, the cursor and needsRender are reset first;
    // otherwise a result of the case before could satisfy the checks.
    frame.received.clear();
    SetCursor(nullptr);
    frame.record()->needsRender = false;
    frame.mouse(WM_LBUTTONDOWN, c.x, c.y);
    EXPECT_EQ(frame.count(WM_NCLBUTTONDOWN, HTCAPTION), c.drags ? 1 : 0);
    EXPECT_EQ(frame.count(WM_SYSCOMMAND), c.command ? 1 : 0);
    if (c.command) {
      EXPECT_EQ(frame.count(WM_SYSCOMMAND, c.command), 1);
      // LoadCursorA returns the same shared handle for a system cursor each time, so comparing
      // handles is enough.
      EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor));
      EXPECT_TRUE(frame.record()->needsRender);
      // Hovering the same place shows the same cursor.
      SetCursor(nullptr);
      // The fixture sends moves without a button flag, so this counts as hovering although the
      // release comes later.
      frame.mouse(WM_MOUSEMOVE, c.x, c.y);
      EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor));
    }
    // Ends the press, so that it does not run into the next case.
    frame.mouse(WM_LBUTTONUP, c.x, c.y);
  }
}

TEST_F(FrameMouseTest, NoSizingWhereTheFrameIsNotSizableOrIsMaximized) {
  SkinnedFrame fixed({.options = {.sizable = false}});
  fixed.mouse(WM_LBUTTONDOWN, 1, 300);
  fixed.mouse(WM_LBUTTONDOWN, 100, 10);
  // Covers both presses above: neither the left edge nor the caption may ask for sizing. The
  // single drag counted next comes from the second press.
  EXPECT_EQ(fixed.count(WM_SYSCOMMAND), 0);
  EXPECT_EQ(fixed.count(WM_NCLBUTTONDOWN), 1) << "the caption still drags";
  SkinnedFrame maximized;
  // Set directly in the record, which avoids maximizing a real window. In this state the edge does
  // not size and the caption does not drag.
  maximized.record()->maximized = true;
  maximized.mouse(WM_LBUTTONDOWN, 1, 300);
  maximized.mouse(WM_LBUTTONDOWN, 100, 10);
  EXPECT_EQ(maximized.count(WM_SYSCOMMAND), 0);
  EXPECT_EQ(maximized.count(WM_NCLBUTTONDOWN), 0);
}

TEST_F(FrameMouseTest, DoubleClickOnTheCaptionMaximizesOnlyWithAMaximizeBox) {
  struct Case {
    const char* name;
    DWORD boxes;
    bool sizable;
    int y;
    int maximizes;
  };
  // The caption is 25 high, so y 10 lies in it and y 26 just below it. The last case has the
  // maximize box but a frame that is not sizable, and that alone must prevent the command.
  const Case cases[] = {
      {"maximize box", WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true, 10, 1},
      {"no maximize box", WS_MINIMIZEBOX, true, 10, 0},
      {"below the caption", WS_MAXIMIZEBOX, true, 26, 0},
      {"not sizable", WS_MAXIMIZEBOX, false, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkinnedFrame frame({.boxes = c.boxes, .options = {.sizable = c.sizable}});
    frame.mouse(WM_LBUTTONDBLCLK, 100, c.y);
    EXPECT_EQ(frame.count(WM_SYSCOMMAND, SC_MAXIMIZE), c.maximizes);
    // No other command may come either, so this total equals the count of SC_MAXIMIZE above.
    EXPECT_EQ(frame.count(WM_SYSCOMMAND), c.maximizes);
  }
}

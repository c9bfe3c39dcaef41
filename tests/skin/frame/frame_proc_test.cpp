// The frame procedure's decisions: when a paint renders and when it copies the back buffer, the
// state flags, the minimum and maximum tracking sizes, maximizing to the work area beside a
// taskbar, the close effects, deactivation, and the window's unregistering when it goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "frame_fixture.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/frame/frame_effects.h"
#include "skin/frame/frame_mouse.h"
#include "skin/frame/frame_render.h"
#include "skin/frame/work_area.h"
#include "skin/support/skin_test_support.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

// SetUp runs before each test body, so useMainWindowTheme() has been called by the time a test
// constructs its first SkinnedFrame.
class FrameProcTest : public testing::Test {
 protected:
  void SetUp() override { useMainWindowTheme(); }
};

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// A taskbar of our own, found by its class name like the system's.
class Taskbar {
 public:
  // The rectangle holds edges, as RECT does, while CreateWindowExA wants a size, hence the
  // subtractions. WS_POPUP adds no caption or border, so the window covers exactly the place asked
  // for. A place partly off the screen is allowed, which is how the auto-hidden case is made.
  Taskbar(RECT place, bool visible) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Shell_TrayWnd";
    // From the second Taskbar in the process on, this call fails because the class already exists.
    // The result is ignored, as the earlier registration still serves the new window.
    RegisterClassExA(&windowClass);
    window_ =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "Shell_TrayWnd", "", WS_POPUP, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, nullptr,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    if (visible) ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  // Destroying the window at the end of the scope lets the next Taskbar be the one FindWindowA
  // returns, since a loop creates one per case.
  ~Taskbar() { DestroyWindow(window_); }
  [[nodiscard]] HWND window() const { return window_; }

 private:
  HWND window_;
};

// Screen coordinates, not client ones. If the window no longer exists the call fails and the
// result stays the zero rectangle.
RECT windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The bitmap handle serves as the identity of a render: an unchanged handle means no new back
// buffer was made. The tests do not rely on the opposite, because GDI may hand out a freed handle
// value again, so a new render is recognised by its pixels instead.
HBITMAP backBitmap(const SkinnedFrame& frame) { return frame.record()->backBuffer.bitmap(); }

}  // namespace

TEST_F(FrameProcTest, TheFirstSizeAfterStartKeepsTheShowingRenderAndLaterSizesAskForOne) {
  SkinnedFrame frame;
  // Set only after the frame exists, so that sizes sent during creation and first showing cannot
  // use it up. The change to 470 then consumes it and leaves needsRender false, while 480 and 490
  // find it cleared and set needsRender. Each width differs from the one before, as an unchanged
  // size would send no WM_SIZE.
  skin.firstSizePending = true;
  struct Step {
    int width;
    bool needsRender;
  };
  for (Step step : {Step{470, false}, Step{480, true}, Step{490, true}}) {
    frame.record()->needsRender = false;
    // SWP_NOREDRAW keeps the resize from invalidating the window, so no paint can clear
    // needsRender before the check reads it.
    SetWindowPos(frame.window(), nullptr, 0, 0, step.width, 500,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    EXPECT_EQ(frame.record()->needsRender, step.needsRender) << step.width;
    EXPECT_FALSE(skin.firstSizePending);
  }
}

TEST_F(FrameProcTest, APaintRendersOnlyWhenARenderIsPending) {
  SkinnedFrame frame({.x = 780, .y = 400, .topmost = true});
  // A render still pending here would make the redraw below draw a new back buffer and wipe out
  // the mark.
  ASSERT_TRUE(testsupport::waitUntil([&] { return !frame.record()->needsRender; }, 2000));
  // A mark in the back buffer survives a paint that only copies and reaches the screen.
  const COLORREF mark = RGB(255, 0, 255);
  SetPixel(frame.record()->backBuffer.dc(), 200, 300, mark);
  const HBITMAP kept = backBitmap(frame);
  // RDW_UPDATENOW delivers WM_PAINT before the call returns, so the record can be checked straight
  // away. Only the screen may lag behind, which is why its pixels are waited for.
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(backBitmap(frame), kept);
  EXPECT_EQ(frame.backPixel(200, 300), mark);
  EXPECT_TRUE(testsupport::waitUntil([&] { return frame.screenPixel(200, 300) == mark; }, 2000));
  EXPECT_FALSE(frame.record()->needsRender);

  // Pending: the paint renders a new back buffer, and the screen follows it.
  frame.record()->needsRender = true;
  frame.record()->listViewsPending = true;
  frame.record()->erasedFromCopy = true;
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_NE(frame.backPixel(200, 300), mark);
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return frame.screenPixel(200, 300) == frame.backPixel(200, 300); }, 2000));
  EXPECT_FALSE(frame.record()->needsRender);
  EXPECT_FALSE(frame.record()->listViewsPending);
  EXPECT_FALSE(frame.record()->erasedFromCopy);

  // Minimized: the paint renders nothing and only clears the request.
  frame.record()->minimized = true;
  // Only the record says minimized; the real window is still open and goes on receiving WM_PAINT,
  // which a truly minimized one might not.
  frame.record()->needsRender = true;
  const HBITMAP before = backBitmap(frame);
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(backBitmap(frame), before);
  EXPECT_FALSE(frame.record()->needsRender);
}

TEST_F(FrameProcTest, ErasingShowsThePreviousPictureOnceWhileARenderIsPending) {
  SkinnedFrame frame;
  SkinWindowRecord& record = *frame.record();
  const HDC dc = GetDC(frame.window());
  struct Case {
    bool needsRender, sizing, showPaintPending, erasedBefore, erasedAfter;
  };
  // The first four rows start with erasedFromCopy false, and it turns true only in the first,
  // where a render is pending and neither sizing nor showPaintPending is set. The last row starts
  // with it true and keeps it so, even though a render is still pending.
  const Case cases[] = {
      {true, false, false, false, true}, {false, false, false, false, false},
      {true, true, false, false, false}, {true, false, true, false, false},
      {true, false, false, true, true},
  };
  for (const Case& c : cases) {
    record.needsRender = c.needsRender;
    record.sizing = c.sizing;
    record.showPaintPending = c.showPaintPending;
    record.erasedFromCopy = c.erasedBefore;
    // The answer 1 tells Windows that the background is dealt with, and it is expected in every
    // row, including those where nothing was copied.
    EXPECT_EQ(SendMessageA(frame.window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(record.erasedFromCopy, c.erasedAfter);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  }
  ReleaseDC(frame.window(), dc);
  EXPECT_EQ(frame.count(WM_ERASEBKGND), 0) << "erasing never reaches the window's own procedure";
}

TEST_F(FrameProcTest, OnlyTheFirstShowingRenders) {
  SkinnedFrame frame({.show = false});
  // A frame created hidden has no back buffer yet, so the one found after ShowWindow must come
  // from the showing itself.
  ASSERT_EQ(frame.record()->backBuffer.dc(), nullptr);
  ShowWindow(frame.window(), SW_SHOWNOACTIVATE);
  ASSERT_NE(frame.record()->backBuffer.dc(), nullptr);
  EXPECT_TRUE(frame.record()->showPaintPending);
  EXPECT_FALSE(frame.record()->needsRender);
  // Copies keep using a fresh window DC until the next full render.
  UpdateWindow(frame.window());
  EXPECT_TRUE(frame.record()->showPaintPending);
  ShowWindow(frame.window(), SW_HIDE);
  EXPECT_TRUE(frame.record()->hiddenOnce);
  const HBITMAP before = backBitmap(frame);
  // With hiddenOnce set, this showing reuses the existing bitmap, and showPaintPending is false
  // afterwards, unlike after the first showing.
  ShowWindow(frame.window(), SW_SHOWNOACTIVATE);
  EXPECT_EQ(backBitmap(frame), before);
  EXPECT_FALSE(frame.record()->showPaintPending);
}

TEST_F(FrameProcTest, ARenderNeverActivatesTheWindow) {
  SkinnedFrame other({.x = 600, .y = 40, .width = 300, .height = 200});
  SkinnedFrame frame;
  // The user works in the other window; the activation of showing it settles first.
  SetForegroundWindow(other.window());
  SetActiveWindow(other.window());
  testsupport::pumpMessages();
  const HWND activeBefore = GetActiveWindow();
  // Windows may refuse a change of foreground window. Stopping here keeps the final checks from
  // passing or failing on an activation that never took place.
  ASSERT_EQ(activeBefore, other.window());
  frame.record()->needsRender = true;
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Activation messages that the render might have caused are handled before the active window is
  // read again.
  testsupport::pumpMessages();
  EXPECT_FALSE(frame.record()->needsRender);
  EXPECT_EQ(GetActiveWindow(), activeBefore);
  EXPECT_NE(GetActiveWindow(), frame.window());
}

TEST_F(FrameProcTest, StateFlagsFollowTheirMessages) {
  SkinnedFrame frame;
  SkinWindowRecord& r = *frame.record();
  const HWND w = frame.window();
  SendMessageA(w, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(r.active);
  // The low word carries the activation state and the high word the minimized flag. This wParam is
  // therefore nonzero although the window is being deactivated, and a procedure testing the whole
  // value would wrongly set active.
  SendMessageA(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
  EXPECT_FALSE(r.active);
  SendMessageA(w, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(r.active);
  // Windows passes a rectangle pointer in lParam with WM_MOVING and WM_SIZING. Here it is null, so
  // the procedure must not read through it without a check.
  SendMessageA(w, WM_MOVING, 0, 0);
  SendMessageA(w, WM_SIZING, 0, 0);
  EXPECT_TRUE(r.moving && r.sizing);
  SendMessageA(w, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(r.moving || r.sizing);
  struct Command {
    WPARAM command;
    bool maximized, minimized;
  };
  // The rows build on each other. Minimizing leaves maximized set, so the restore that follows
  // clears only minimized and returns to the maximized state. A handler that cleared both flags on
  // SC_RESTORE would fail the third row.
  for (Command c : {Command{SC_MAXIMIZE, true, false}, Command{SC_MINIMIZE, true, true},
                    Command{SC_RESTORE, true, false}}) {
    r.needsRender = false;
    SendMessageA(w, WM_SYSCOMMAND, c.command, 0);
    EXPECT_TRUE(r.needsRender) << c.command;
    EXPECT_EQ(r.maximized, c.maximized) << c.command;
    EXPECT_EQ(r.minimized, c.minimized) << c.command;
  }
  r.minimized = true;
  SendMessageA(w, WM_QUERYOPEN, 0, 0);
  EXPECT_FALSE(r.minimized);
  EXPECT_TRUE(r.listViewsPending);
  // Every command still reaches the window's own procedure.
  EXPECT_EQ(frame.count(WM_SYSCOMMAND), 3);
}

TEST_F(FrameProcTest, DeactivationTrimsTheWorkingSetInProcess) {
  // Whatever the environment names, no file is written there and nothing is started.
  testsupport::TempFolder folder;
  // The environment belongs to the whole process, so the value is kept and put back at the end for
  // the tests that run later.
  char saved[MAX_PATH] = {};
  GetEnvironmentVariableA("windir", saved, MAX_PATH);
  SetEnvironmentVariableA("windir", folder.path.c_str());
  SkinnedFrame frame;
  // Set by hand so that the message below is a real change from active to inactive, whatever
  // activation the new window received.
  frame.record()->active = true;
  SendMessageA(frame.window(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(frame.record()->active);
  EXPECT_TRUE(testsupport::folderEntries(folder.path).empty());
  EXPECT_TRUE(trimWorkingSet());
  SetEnvironmentVariableA("windir", saved);
}

TEST_F(FrameProcTest, TrackingSizesAreAnsweredFromTheRecord) {
  SkinnedFrame frame;
  MINMAXINFO info{};
  // A starting value other than the expected one proves that the procedure overwrites the minimum.
  // The maximum starts at zero for the same reason.
  info.ptMinTrackSize = {1, 1};
  SendMessageA(frame.window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
  EXPECT_EQ(info.ptMaxTrackSize.x, screenWidth());
  EXPECT_EQ(info.ptMaxTrackSize.y, screenHeight());
}

TEST_F(FrameProcTest, MaximizingFillsTheWorkAreaBesideTheTaskbar) {
  const int sw = screenWidth(), sh = screenHeight();
  struct Case {
    const char* name;
    RECT taskbar;
    bool visible;
    SIZE placed;    // after the window reached the screen size
    SIZE answered;  // maximum tracking size while maximized
  };
  // On a screen 1024 wide, the left bar of 60 gives 964. When that bar is hidden, the placed
  // window still leaves out the 60 pixels, but WM_GETMINMAXINFO answers the full 1024, so the two
  // paths treat visibility differently. The auto-hidden bar shows only two pixels on the screen
  // and takes no room on either path.
  const Case cases[] = {
      {"bottom", {0, sh - 40, sw, sh}, true, {sw, sh - 40}, {sw, sh - 40}},
      {"auto-hidden at the bottom", {0, sh - 2, sw, sh + 38}, true, {sw, sh}, {sw, sh}},
      {"left side", {0, 0, 60, sh}, true, {sw - 60, sh}, {sw - 60, sh}},
      {"left side, hidden", {0, 0, 60, sh}, false, {sw - 60, sh}, {sw, sh}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Taskbar taskbar(c.taskbar, c.visible);
    // Another taskbar found first would supply its own rectangle and make the expected sizes
    // meaningless, so the case stops unless ours is the one returned.
    ASSERT_EQ(FindWindowA("Shell_TrayWnd", nullptr), taskbar.window());
    SkinnedFrame frame;
    // No maximize command is sent. Reaching the full screen size is itself what makes the
    // procedure set maximized and shrink the window to the work area.
    SetWindowPos(frame.window(), nullptr, 0, 0, sw, sh, SWP_NOZORDER | SWP_NOACTIVATE);
    testsupport::pumpMessages();
    EXPECT_TRUE(frame.record()->maximized);
    const RECT placed = windowRect(frame.window());
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right - placed.left, c.placed.cx);
    EXPECT_EQ(placed.bottom - placed.top, c.placed.cy);
    MINMAXINFO info{};
    SendMessageA(frame.window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, c.answered.cx);
    EXPECT_EQ(info.ptMaxTrackSize.y, c.answered.cy);
    // The strip follows the new width.
    EXPECT_EQ(frame.record()->stripX, c.placed.cx - 95 + 1);
  }
}

TEST_F(FrameProcTest, AWindowWithoutMaximizeBoxIsNotMaximizedBySize) {
  SkinnedFrame frame({.boxes = WS_MINIMIZEBOX});
  SetWindowPos(frame.window(), nullptr, 0, 0, screenWidth(), screenHeight(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Without the maximize box the same resize leaves the flag clear and the window at full screen
  // width, with no fitting to the work area.
  EXPECT_FALSE(frame.record()->maximized);
  EXPECT_EQ(windowRect(frame.window()).right, screenWidth());
}

TEST_F(FrameProcTest, TheMaximizeButtonMaximizesToTheWorkAreaAndRestores) {
  const int sw = screenWidth(), sh = screenHeight();
  Taskbar taskbar({0, sh - 30, sw, sh}, true);
  SkinnedFrame frame;
  // Needed because this test looks at the window's real size after each command, not just at the
  // flags in the record.
  frame.passCommands = true;
  const RECT normal = windowRect(frame.window());
  // Buttons count from 1, and 2 is the maximize button. The same call made again restores, because
  // the action depends on the maximized state.
  captionButtonAction(frame.index(), 2);
  testsupport::pumpMessages();
  EXPECT_TRUE(frame.record()->maximized);
  EXPECT_EQ(windowRect(frame.window()).bottom, sh - 30);
  EXPECT_EQ(windowRect(frame.window()).right, sw);
  EXPECT_EQ(frame.count(WM_SYSCOMMAND, SC_MAXIMIZE), 1);
  captionButtonAction(frame.index(), 2);
  testsupport::pumpMessages();
  EXPECT_FALSE(frame.record()->maximized);
  EXPECT_EQ(frame.count(WM_SYSCOMMAND, SC_RESTORE), 1);
  EXPECT_EQ(windowRect(frame.window()).right - windowRect(frame.window()).left,
            normal.right - normal.left);
}

TEST_F(FrameProcTest, WorkAreaWithoutATaskbarOfOurOwn) {
  // Without a shell, Wine keeps a "Shell_TrayWnd" of its own for the notification icons: hidden
  // and of no size. It takes no room: a maximized window fills the whole screen.
  if (const HWND tray = FindWindowA("Shell_TrayWnd", nullptr)) {
    RECT place{};
    GetWindowRect(tray, &place);
    ASSERT_TRUE(IsRectEmpty(&place)) << "a taskbar with a size is on this display";
  }
  for (const bool forMinMaxInfo : {false, true}) {
    const SIZE area = workAreaSize(forMinMaxInfo);
    EXPECT_EQ(area.cx, screenWidth()) << forMinMaxInfo;
    EXPECT_EQ(area.cy, screenHeight()) << forMinMaxInfo;
  }
}

TEST_F(FrameProcTest, CloseEffectsPlayOnCloseBeforeTheWindowGoes) {
  struct Case {
    int effect;
    bool layered;
    bool shrunk;
  };
  for (Case c : {Case{kCloseEffectNone, false, false}, Case{kCloseEffectShrink, true, true},
                 Case{kCloseEffectPulse, true, false}}) {
    SkinnedFrame frame;
    ASSERT_TRUE(setCloseEffect(frame.window(), c.effect));
    const RECT before = windowRect(frame.window());
    RECT atClose{};
    LONG_PTR exStyle = 0;
    // The hook sees WM_CLOSE after the effect has finished but while the window still exists, the
    // last moment its rectangle and style can be read. Returning false lets the close go on to
    // destroy the window.
    frame.hook = [&](HWND window, UINT message, WPARAM, LPARAM) {
      if (message == WM_CLOSE) {
        atClose = windowRect(window);
        exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
      }
      return false;
    };
    SendMessageA(frame.window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame.window())) << c.effect << ": the window closes as usual";
    EXPECT_EQ((exStyle & WS_EX_LAYERED) != 0, c.layered) << c.effect;
    const int width = atClose.right - atClose.left;
    if (c.shrunk) {
      // Ten steps of a tenth: 461 -> 1, drawn towards the centre.
      EXPECT_EQ(width, 461 - 10 * 46) << c.effect;
      EXPECT_EQ(atClose.left, before.left + 10 * 23) << c.effect;
    } else {
      EXPECT_EQ(width, 461) << c.effect;
    }
  }
  EXPECT_FALSE(setCloseEffect(nullptr, kCloseEffectShrink));
}

TEST_F(FrameProcTest, ThePulseShrinksTheWindowAndGrowsItBack) {
  SkinnedFrame frame;
  ASSERT_TRUE(setCloseEffect(frame.window(), kCloseEffectPulse));
  const int width = windowRect(frame.window()).right - windowRect(frame.window()).left;
  // For a width of 461 the step is 9.22 cut to 9, so the narrowest width seen must lie from 461 -
  // 45 = 416 up to, but not including, 452. A range is used since sampling about once a
  // millisecond can miss single steps.
  const int step = static_cast<int>(width * 0.02);
  // The effect runs inside WM_CLOSE on this thread; another thread reads the window's width.
  std::atomic<bool> stop{false}, started{false};
  std::vector<int> widths;  // the watcher's own until it is joined
  std::thread watcher([&] {
    const HWND window = frame.window();
    while (!stop) {
      RECT rect{};
      // Only changes of width are stored. Once the window is destroyed GetWindowRect fails and
      // nothing more is added, so no false zero width can become the minimum.
      if (GetWindowRect(window, &rect) &&
          (widths.empty() || widths.back() != rect.right - rect.left))
        widths.push_back(rect.right - rect.left);
      started = true;
      Sleep(1);
    }
  });
  while (!started) Sleep(1);  // the watcher has read the width before the effect starts
  SendMessageA(frame.window(), WM_CLOSE, 0, 0);
  stop = true;
  // The vector has no lock; joining first is what makes reading it on this thread valid.
  watcher.join();
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.front(), width);
  const auto narrowest = std::min_element(widths.begin(), widths.end());
  // Five steps in of a fiftieth each, then five out: never narrower than five steps, and seen
  // narrower than one; after the narrowest, wider again.
  EXPECT_GE(*narrowest, width - 5 * step);
  EXPECT_LT(*narrowest, width - step);
  // min_element returns the first of equal minimums, so the search covers everything recorded
  // after the window was at its narrowest.
  EXPECT_TRUE(std::any_of(narrowest, widths.end(), [&](int w) { return w > *narrowest; }));
}

TEST_F(FrameProcTest, NothingDrawsOnAWindowThatIsGoing) {
  SkinnedFrame frame;
  ASSERT_TRUE(setCloseEffect(frame.window(), kCloseEffectShrink));
  const int index = frame.index();
  // The pointer over the close button has started the hover timer.
  SkinWindowRecord& record = *frame.record();
  // The timer and the record's hoverTimerOn are set together, giving the procedure the state it
  // would have in the middle of a fade.
  SetTimer(frame.window(), hoverTimerId(frame.window()), kHoverTickMs, nullptr);
  record.hoverTimerOn = true;
  record.fadeIn = {3, 2};
  // These starting values are all ones the checks below reject, so the test also fails if the hook
  // never sees WM_DESTROY.
  bool timerWasRunning = true;
  LONG_PTR exStyle = -1;
  RECT atDestroy{};
  int fadeStep = -1;
  frame.hook = [&](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY) {
      // KillTimer doubles as the probe: it returns FALSE when no such timer exists, which shows
      // that the procedure had already stopped it.
      timerWasRunning = KillTimer(window, hoverTimerId(window)) != FALSE;
      // A tick and a close request arriving while the window goes.
      SendMessageA(window, WM_TIMER, hoverTimerId(window), 0);
      // This send enters the hook again before the outer call returns. The nested call answers
      // true for WM_CLOSE and sends nothing itself, so it goes no deeper.
      SendMessageA(window, WM_CLOSE, 0, 0);
      exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
      atDestroy = windowRect(window);
      fadeStep = skinRecordAt(index)->fadeIn.step;
    }
    // The close request is not passed on while the window is already going.
    return message == WM_CLOSE;
  };
  DestroyWindow(frame.window());
  EXPECT_FALSE(timerWasRunning) << "the hover timer stops when destruction starts";
  EXPECT_EQ(fadeStep, 2) << "no hover tick ran";
  EXPECT_EQ(exStyle & WS_EX_LAYERED, 0) << "no close effect ran";
  EXPECT_EQ(atDestroy.right - atDestroy.left, 461);
}

TEST_F(FrameProcTest, DestructionUnregistersTheWindow) {
  auto frame = std::make_unique<SkinnedFrame>();
  auto second =
      std::make_unique<SkinnedFrame>(FrameFixtureOptions{.x = 600, .width = 300, .height = 200});
  const int count = skinWindowCount();
  const HWND window = frame->window();
  const HWND secondWindow = second->window();
  // The second frame must directly follow the first in the table, or removing the first would not
  // have to shift it.
  ASSERT_EQ(frameIndexOf(secondWindow), frameIndexOf(window) + 1);
  const int secondIndex = frameIndexOf(secondWindow);
  frame.reset();
  EXPECT_EQ(skinWindowCount(), count - 1);
  // Index 0 stands for a window that is not registered, so registered ones count from 1.
  EXPECT_EQ(frameIndexOf(window), 0);
  EXPECT_EQ(frameIndexOf(secondWindow), secondIndex - 1);
  // The index is also kept as a property on the window. After a removal both must move down
  // together: with indexes 1 and 2, the second window becomes 1 in the lookup and in its property.
  EXPECT_EQ(readIndexProp(secondWindow, prop::kIndex), secondIndex - 1);
  // The renumbered window goes on working.
  second->record()->needsRender = true;
  RedrawWindow(secondWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_FALSE(second->record()->needsRender);
  second->received.clear();
  second.reset();
  EXPECT_EQ(skinWindowCount(), count - 2);
}

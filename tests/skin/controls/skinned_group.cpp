/*
 * Prepares the window the control painter tests share and measures what they painted. SetUp
 * creates the group box, add puts controls into it, and skinGroup then skins and paints them, so
 * controls belong before that call. The measuring functions read pixels through a window's DC and
 * compare them with the pattern that patternBehind works out for the same point.
 */
#include "skinned_group.h"

#include <commctrl.h>

#include "skin/controls/control_dispatch.h"
#include "skin/controls/control_paint.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "support/wait.h"

void SkinnedGroupTest::SetUp() {
  // The real pointer stays where an earlier test process left it on the shared display; over the
  // new controls it would light them as hovered. It waits in the screen's far corner instead.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  ensureSkinModule();
  setSkinOptions({.skinChildControls = true,
                  .washAlpha = 0,
                  .trackBarStyle = 0});  // the main window's options
  // The control classes must be registered before a test creates date, address or other common
  // controls.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                     ICC_INTERNET_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  group = frame.addChild("Button", BS_GROUPBOX, kGroupX, kGroupY, 420, 340, "分析结果");
}

HWND SkinnedGroupTest::add(const char* className, DWORD style, int x, int y, int width, int height,
                           const char* text, DWORD exStyle) {
  return frame.addChild(className, style, x, y, width, height, text, group, exStyle);
}

void SkinnedGroupTest::skinGroup() {
  skinContainer(group, ContainerOptions{.backColour = GetSysColor(COLOR_BTNFACE), .alpha = 0});
  // Pixels are read from the screen, so everything must be painted before a test looks.
  paintNow(frame.window());
}

SkinWindowRecord& SkinnedGroupTest::record() { return *skinRecordAt(frame.index()); }

// Moves the point into frame coordinates. With the control at (18, 26) and a client area inset by
// 2, client point (5, 5) reads the pattern at (25, 33).
COLORREF patternBehind(HWND control, int x, int y, bool client) {
  const RECT place = controlRectInFrame(control);
  if (client) {
    const RECT inner = clientAreaInWindow(control);
    x += inner.left;
    y += inner.top;
  }
  return patternColour(place.left + x, place.top + y);
}

namespace {

// Right and bottom edges are excluded, so an empty rectangle counts 0.
template <typename Test>
int countPixels(HWND window, const RECT& area, Test test) {
  const HDC dc = GetDC(window);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (test(pixelAt(dc, x, y), patternBehind(window, x, y, true))) ++count;
    }
  }
  ReleaseDC(window, dc);
  return count;
}

}  // namespace

int inkPixels(HWND window, const RECT& area) {
  return countPixels(window, area,
                     [](COLORREF pixel, COLORREF back) { return isInk(pixel, back); });
}

int pixelsOffPattern(HWND window, const RECT& area, int tolerance) {
  return countPixels(window, area, [tolerance](COLORREF pixel, COLORREF back) {
    return colourDistance(pixel, back) > tolerance;
  });
}

void paintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testsupport::pumpMessages();
  // Handling the posted messages may invalidate areas again; this paints them without invalidating
  // more.
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

COLORREF screenPixel(HWND window, int x, int y, bool windowCoordinates) {
  const HDC dc = windowCoordinates ? GetWindowDC(window) : GetDC(window);
  const COLORREF colour = pixelAt(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

// Compares channel sums. On a background of 600, ink is below 450. On a dark one of 180 that
// margin would leave only sums below 30, so any sum under 60 also counts.
bool isInk(COLORREF colour, COLORREF background) {
  const int sum = red(colour) + green(colour) + blue(colour);
  return sum + 150 < red(background) + green(background) + blue(background) || sum < 60;
}

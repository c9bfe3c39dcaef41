// Shared code of the widget tests: pictures made on the spot, mouse input sent to a host, and a
// plain owner window.
#pragma once

#include <windows.h>

#include "graphics/gdip_api.h"
#include "text/types.h"

// A PNG of one opaque colour (COLORREF), width x height.
[[nodiscard]] ByteSet solidPicture(int width, int height, COLORREF colour);

// A left click (button down and up) at the point of the window's client area, delivered at once.
void clickAt(HWND window, int x, int y);
// A pointer move to the point, delivered at once.
void moveTo(HWND window, int x, int y);

// Moves a top-level window where the pointer tests put the pointer: away from the windows of the
// tests that run beside these (their windows sit near the screen's top-left corner), above them.
void keepUnderPointer(HWND window);

// A visible popup with the default window procedure (no skin); destroyed with the object.
class PlainWindow {
 public:
  PlainWindow(int width, int height);
  ~PlainWindow();
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;
  [[nodiscard]] HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Sum of the channels: how light a colour is.
[[nodiscard]] inline int lightness(COLORREF c) {
  return GetRValue(c) + GetGValue(c) + GetBValue(c);
}

// Whether a colour is near another (every channel within the tolerance).
[[nodiscard]] bool closeTo(COLORREF a, COLORREF b, int tolerance = 8);

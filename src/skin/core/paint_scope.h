// BeginPaint and EndPaint around one paint, for every window procedure of the skin. The window is
// validated when the scope ends, so a WM_PAINT handler that paints through a scope has nothing
// left for the default procedure and answers 0. The erase BeginPaint may send runs inside the
// constructor: flags it raises are read after the scope is made.
#pragma once

#include <windows.h>

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  [[nodiscard]] HDC dc() const { return dc_; }
  // The part of the window this paint covers.
  [[nodiscard]] const RECT& area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_ = nullptr;
};

// A repaint asked from another thread walks the windows while this thread's queue paints them too,
// so its WM_PAINT can reach a window already painted: then there is nothing to draw.
[[nodiscard]] inline bool alreadyPainted(HWND window, WPARAM dc) {
  if (dc || !InSendMessage()) return false;
  return !GetUpdateRect(window, nullptr, FALSE);
}

// Answers such a paint: BeginPaint still clears an internal paint and sends a pending WM_NCPAINT.
inline LRESULT answerAlreadyPainted(HWND window) {
  const PaintScope paint(window);
  return 0;
}

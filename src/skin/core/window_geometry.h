// Where a window lies relative to its skinned top-level window, its parent and its own borders;
// style tests; small window queries shared by the painters.
#pragma once

#include <windows.h>

#include "text/types.h"

// The window rectangle relative to its owning skinned window's rectangle.
[[nodiscard]] RECT controlRectInFrame(HWND window);
// The same, moved inward by the window's border widths (scroll bars not counted as border).
[[nodiscard]] RECT controlClientRectInFrame(HWND window);
// The client area inside the window rectangle, in window coordinates, as the system placed it.
[[nodiscard]] RECT clientAreaInWindow(HWND window);
// The client rectangle placed in the window rectangle, assuming equal opposite borders.
[[nodiscard]] RECT clientRectInWindow(HWND window);
// The window rectangle in its parent's client coordinates; empty for a skinned top-level window.
[[nodiscard]] RECT childRectInParent(HWND window);

[[nodiscard]] bool hasVerticalScroll(HWND window);
[[nodiscard]] bool hasHorizontalScroll(HWND window);
[[nodiscard]] bool hasVisibleStyle(HWND window);
[[nodiscard]] bool isTransparentWindow(HWND window);

// Mouse coordinates are signed 16-bit numbers.
[[nodiscard]] constexpr int loWord(LPARAM value) { return static_cast<short>(value & 0xFFFF); }
[[nodiscard]] constexpr int hiWord(LPARAM value) {
  return static_cast<short>((value >> 16) & 0xFFFF);
}

// Gives the window the skin's outline: a rectangle of width x height with corners rounded by 5.
void setRoundedWindowRegion(HWND window, int width, int height);

[[nodiscard]] Text windowText(HWND window);
[[nodiscard]] Text classNameOf(HWND window);
[[nodiscard]] bool hasClass(HWND window, const char* className);

[[nodiscard]] inline int rectWidth(const RECT& rect) { return rect.right - rect.left; }
[[nodiscard]] inline int rectHeight(const RECT& rect) { return rect.bottom - rect.top; }

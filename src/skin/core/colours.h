// GDI colours (COLORREF 0x00BBGGRR) to GDI+ colours (ARGB 0xAARRGGBB) and back, and the float
// records GDI+ takes.
#pragma once

#include <windows.h>

#include "graphics/gdip_api.h"

// The one colour key of the skin: the parts of an image that a copy must leave out (the client
// area under a frame, a tree view's background, the edit and list areas of a combo box).
inline constexpr COLORREF kSkinColourKey = 0xFF00FF;

[[nodiscard]] constexpr ARGB argbFromColour(COLORREF colour, BYTE alpha = 255) {
  return (static_cast<ARGB>(alpha) << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) |
         ((colour >> 16) & 0xFF);
}

[[nodiscard]] constexpr COLORREF colourFromArgb(ARGB argb, BYTE* alpha = nullptr) {
  if (alpha) *alpha = static_cast<BYTE>(argb >> 24);
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

[[nodiscard]] inline RectF makeRectF(REAL x, REAL y, REAL width, REAL height) {
  return RectF(x, y, width, height);
}
[[nodiscard]] inline PointF makePointF(REAL x, REAL y) { return PointF(x, y); }

// Drawing pieces shared by the painters of edit boxes, scroll covers, lists, headers and the range
// controls: border kinds, the white wash, gradient-filled rounded shapes, the arrow glyphs, and
// the copies of a finished image into the control's window DC and its window's composite.
#pragma once

#include <windows.h>

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_path.h"
#include "skin/core/colours.h"
#include "skin/core/path_paint.h"
#include "skin/core/pictures.h"

enum BorderKind : int { kBorderNone = 0, kBorderLine = 1, kBorderEdge = 2 };
// kBorderLine for WS_BORDER; kBorderEdge for the modal-frame, window-edge or client-edge
// extended styles; kBorderNone otherwise.
[[nodiscard]] int borderKindOf(HWND control);

// White at the wash alpha with transparent control backgrounds, else opaque white.
[[nodiscard]] ARGB washColour();
void washRect(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height);
// The wash over the ring between the window rectangle and the client area only.
void washRing(GdipGraphics& graphics, const RECT& window, const RECT& client);

// The pixels a pen of `thickness` draws for the rectangle outline whose outer edge is `outer`.
void strokeFrame(GdipGraphics& graphics, const RECT& outer, int thickness, ARGB colour);

// Float rectangles for the path shapes.
struct Box {
  REAL x = 0, y = 0, width = 0, height = 0;
};
[[nodiscard]] GdipPath roundRectPath(const Box& box, REAL r);

// Size of an embedded glyph in pixels (the arrows: 7 x 4 and 4 x 7).
[[nodiscard]] SIZE glyphSize(SkinPicture glyph);
// Draws the glyph 1:1 with its top-left corner at (x, y).
void drawGlyph(GdipGraphics& graphics, SkinPicture glyph, REAL x, REAL y);

// A frame painter's image holds the ring around the client area; the client area itself belongs
// to what the system draws there. This copies a window-sized image into the control's window DC
// with the client area clipped out (a clip does what a colour key over the client area would, at
// a fraction of the cost) and the covers over its scroll bars left out as well. Its copy into the
// composite is presentControl with PresentArea::AroundClient.
void copyAroundClient(HWND control, HDC image);

// Copies a control's finished image (client-sized, or window-sized with useWindowRect) into its
// own DC at (0, 0) and into its window's composite.
void showAndPresent(HWND control, HDC image, HDC target, bool useWindowRect);

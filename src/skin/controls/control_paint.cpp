/*
 * Supplies the drawing and copying steps that control painters combine. Washes and frames are
 * plain fills, and both washRing and strokeFrame end in fillRing, which leaves the inner rectangle
 * untouched. Painters draw into a memory image first; copyAroundClient then shows only its ring,
 * while showAndPresent copies all of it and also hands it to the window's composite.
 */
#include "skin/controls/control_paint.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_pen.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

int borderKindOf(HWND control) {
  // WS_BORDER is tested first, so a control that has a client edge as well counts as kBorderLine.
  if (GetWindowLongPtrA(control, GWL_STYLE) & WS_BORDER) return kBorderLine;
  if (GetWindowLongPtrA(control, GWL_EXSTYLE) &
      (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE))
    return kBorderEdge;
  return kBorderNone;
}

namespace {

// Fills the ring between two rectangles (the inner one inside the outer one) with four strips:
// under Wine a clipped fill or a pen outline costs several times more.
void fillRing(GdipGraphics& graphics, const RECT& outer, const RECT& inner, ARGB colour) {
  if (((colour >> 24) & 0xFF) == 0) return;
  GdipSolidBrush brush;
  brush.create(colour);
  const auto fill = [&](LONG left, LONG top, LONG right, LONG bottom) {
    // A side where the two rectangles meet gives an empty strip, which is skipped.
    if (right > left && bottom > top)
      graphics.fillRectangle(brush, static_cast<REAL>(left), static_cast<REAL>(top),
                             static_cast<REAL>(right - left), static_cast<REAL>(bottom - top));
  };
  // The top and bottom strips take the full width and the side strips only the inner height, so no
  // corner is filled twice; a translucent colour would show stronger there. For an outer 100 x 20
  // and an inner rectangle one pixel inside it, the strips are 100 x 1 twice and 1 x 18 twice.
  fill(outer.left, outer.top, outer.right, inner.top);
  fill(outer.left, inner.bottom, outer.right, outer.bottom);
  fill(outer.left, inner.top, inner.left, inner.bottom);
  fill(inner.right, inner.top, outer.right, inner.bottom);
}

}  // namespace

ARGB washColour() {
  const int alpha = skin.transparentBackgrounds ? skin.washAlpha : 255;
  // Clamped before the narrowing to BYTE: 300 becomes 255 here, where the bare cast would wrap it
  // to 44.
  return argbFromColour(0xFFFFFF, static_cast<BYTE>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
}

void washRect(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height) {
  if (const ARGB colour = washColour(); (colour >> 24) != 0)
    fillRectSolid(graphics, x, y, width, height, colour);
}

void washRing(GdipGraphics& graphics, const RECT& window, const RECT& client) {
  fillRing(graphics, window, client, washColour());
}

void strokeFrame(GdipGraphics& graphics, const RECT& outer, int thickness, ARGB colour) {
  RECT inner = outer;
  InflateRect(&inner, -thickness, -thickness);
  if (inner.right < inner.left || inner.bottom < inner.top) inner = RECT{};
  fillRing(graphics, outer, inner, colour);
}

GdipPath roundRectPath(const Box& box, REAL r) {
  return roundRectPath(box.x, box.y, box.width, box.height, r);
}

SIZE glyphSize(SkinPicture glyph) {
  switch (glyph) {
    case SkinPicture::ArrowUp:
    case SkinPicture::ArrowDown:
      return SIZE{7, 4};
    case SkinPicture::ArrowLeft:
    case SkinPicture::ArrowRight:
      return SIZE{4, 7};
    default:
      return SIZE{0, 0};
  }
}

void drawGlyph(GdipGraphics& graphics, SkinPicture glyph, REAL x, REAL y) {
  const GdipBitmap* image = decodedPicture(glyph);
  if (!image) return;
  graphics.drawImageRectRect(*image, x, y, static_cast<REAL>(image->width()),
                             static_cast<REAL>(image->height()));
}

void copyAroundClient(HWND control, HDC image) {
  // A window DC has its origin at the window's top-left corner, not the client area's, so the
  // image, the client rectangle and the covers must all be given in window coordinates.
  WindowDc target(control, GetWindowDC(control));
  if (!target) return;
  RECT windowRect{};
  GetWindowRect(control, &windowRect);
  const RECT client = clientAreaInWindow(control);
  ExcludeClipRect(target.get(), client.left, client.top, client.right, client.bottom);
  // The covers are siblings above the control, but its window DC does not clip them out.
  if (const ScrollCovers* covers = scrollCoversOf(control)) {
    for (const HWND cover : {covers->verticalCover, covers->horizontalCover}) {
      // A hidden cover hides nothing, so its place is not cut out and receives the image.
      if (!cover || !IsWindowVisible(cover)) continue;
      RECT place{};
      GetWindowRect(cover, &place);
      // From screen to window coordinates: a cover at screen x 510 over a control at 400 is cut
      // out from x 110.
      OffsetRect(&place, -windowRect.left, -windowRect.top);
      ExcludeClipRect(target.get(), place.left, place.top, place.right, place.bottom);
    }
  }
  BitBlt(target.get(), 0, 0, rectWidth(windowRect), rectHeight(windowRect), image, 0, 0, SRCCOPY);
}

void showAndPresent(HWND control, HDC image, HDC target, bool useWindowRect) {
  RECT size{};
  if (useWindowRect) {
    // Only the width and height are used below, so it does not matter that this rectangle is in
    // screen coordinates and the client one is not.
    GetWindowRect(control, &size);
  } else {
    GetClientRect(control, &size);
  }
  // A null target skips only the direct copy; the composite still receives the image.
  if (target) BitBlt(target, 0, 0, rectWidth(size), rectHeight(size), image, 0, 0, SRCCOPY);
  presentControl(control, image,
                 {.area = useWindowRect ? PresentArea::Window : PresentArea::Client});
}

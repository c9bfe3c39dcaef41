/*
 * Draws text as a GDI+ path on an off-screen canvas and puts the finished canvas on the target in
 * one call. The glow comes first: the text in the glow colour is shrunk into a small bitmap and
 * stretched back over the cleared canvas, which blurs it. The text proper is then drawn over that
 * halo with the same layout rectangle, so the two stay in line.
 */
#include "skin/core/path_glow_text.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/colours.h"

namespace {

void setHighQuality(GdipGraphics& graphics) {
  graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.setCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  graphics.setInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.setPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
}

// A path needs a real family: the face, else the program's own face, else a generic one.
bool createFamily(GdipFontFamily& family, std::string_view face) {
  return family.createFromName(face) || family.createFromName(kDefaultFontFace) ||
         family.createGenericSansSerif();
}

}  // namespace

void drawPathGlowText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                      COLORREF textColour, COLORREF glowColour, int scale,
                      const TextLayout& layout) {
  const int width = static_cast<int>(rect.Width), height = static_cast<int>(rect.Height);
  // The size was cut to whole pixels, so a rectangle 0.9 wide counts as empty here.
  if (width <= 0 || height <= 0 || text.empty()) return;
  if (scale < 1) scale = 1;
  GdipFontFamily family;
  if (!createFamily(family, layout.font.face)) return;
  GdipStringFormat format;
  format.create(layout.formatFlags, LANG_NEUTRAL);
  format.setAlign(layout.alignment);
  format.setLineAlign(layout.lineAlignment);
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // The layout starts half the scale lower, so a scale of 4 moves the text and its halo down by 2
  // pixels.
  const RectF pathLayout(0, static_cast<REAL>(scale) / 2, w, h);
  // The text's path outlined with one pen and filled `fills` times with one colour.
  const auto strokeText = [&](GdipGraphics& target, ARGB outline, REAL penWidth, ARGB fillColour,
                              int fills) {
    GdipPath path;
    path.create();
    path.addString(text, family, layout.font.style, static_cast<REAL>(layout.font.size), pathLayout,
                   format);
    GdipPen pen;
    pen.create(outline, penWidth);
    GdipSolidBrush fill;
    fill.create(fillColour);
    // The outline goes first, so the fill then covers the half of the stroke that lies inside the
    // letters.
    target.drawPath(pen, path);
    for (int i = 0; i < fills; ++i) target.fillPath(fill, path);
  };

  GdipBitmap canvas;
  if (!canvas.create(width, height)) return;
  GdipGraphics onCanvas;
  onCanvas.createFromImage(canvas);
  setHighQuality(onCanvas);
  strokeText(onCanvas, argbFromColour(glowColour, 255), 1, argbFromColour(glowColour, 255), 1);
  // The halo: the outline shrunk by the scale and stretched back.
  const int smallWidth = width / scale, smallHeight = height / scale;
  GdipBitmap small;
  if (small.create(smallWidth > 0 ? smallWidth : 1, smallHeight > 0 ? smallHeight : 1)) {
    {
      // This scope ends the drawing on the small bitmap before the bitmap is read as a source
      // below.
      GdipGraphics onSmall;
      onSmall.createFromImage(small);
      setHighQuality(onSmall);
      onSmall.drawImageRectRect(canvas, 0, 0, static_cast<REAL>(smallWidth),
                                static_cast<REAL>(smallHeight));
    }
    // The sharp drawing is wiped to transparent, or it would show through the blurred copy. When
    // the small bitmap can't be made, the sharp drawing stays and serves as the glow.
    onCanvas.clear(0);
    onCanvas.drawImageRectRect(small, 0, 0, w, h);
  }
  // Filled four times: anti-aliased edges build up to a solid stroke.
  strokeText(onCanvas, argbFromColour(glowColour, 120), 2, argbFromColour(textColour, 255), 4);
  // The canvas's own graphics is released before the canvas is used as a source.
  onCanvas.deleteGraphics();
  graphics.drawImage(canvas, rect.X, rect.Y);
}

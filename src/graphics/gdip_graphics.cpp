/*
 * Draws lines, shapes, text and images through a native GDI+ graphics object bound to a DC or an
 * image. One of the two create methods has to succeed first; the mode, transform and clip setters
 * then change state kept in that object, which affects later drawing until it is changed or reset.
 * Pens, brushes, fonts, paths and images are borrowed through handle() for the length of one call.
 * The status of the drawing call goes to note, whose bool is the result.
 */
#include "graphics/gdip_graphics.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"

using namespace Gdiplus;

bool GdipGraphics::deleteGraphics() { return release<GpGraphics>(gdip::GdipDeleteGraphics); }

// A device handle selects GdipCreateFromHDC2, which ties the surface to that device, such as the
// printer behind a printer DC.
bool GdipGraphics::createFromHdc(HDC dc, HANDLE device) {
  GpGraphics* created = nullptr;
  const GpStatus status = device ? gdip::GdipCreateFromHDC2(dc, device, &created)
                                 : gdip::GdipCreateFromHDC(dc, &created);
  return adopt(status, created);
}

// Drawing goes into the image's own pixels, so the image has to outlive this surface. GDI+ refuses
// images with an indexed pixel format.
bool GdipGraphics::createFromImage(const GdipImage& image) {
  GpGraphics* created = nullptr;
  const GpStatus status =
      gdip::GdipGetImageGraphicsContext(static_cast<GpImage*>(image.handle()), &created);
  return adopt(status, created);
}

// The int is cast to the GDI+ enum without a range check, here and in the other mode setters; an
// unsuitable value shows up only as a failed status.
bool GdipGraphics::setCompositingQuality(int quality) {
  return note(gdip::GdipSetCompositingQuality(native(), static_cast<CompositingQuality>(quality)));
}

bool GdipGraphics::setSmoothingMode(int mode) {
  return note(gdip::GdipSetSmoothingMode(native(), static_cast<SmoothingMode>(mode)));
}

// Prepending makes the latest call act first on the coordinates. After translateTransform(10, 20)
// and then scaleTransform(2, 2), the point (5, 5) is scaled to (10, 10) and moved to (20, 30);
// with the two calls swapped it is moved to (15, 25) and scaled to (30, 50).
bool GdipGraphics::translateTransform(REAL dx, REAL dy) {
  return note(gdip::GdipTranslateWorldTransform(native(), dx, dy, MatrixOrderPrepend));
}

bool GdipGraphics::scaleTransform(REAL sx, REAL sy) {
  return note(gdip::GdipScaleWorldTransform(native(), sx, sy, MatrixOrderPrepend));
}

// Back to the identity. Without it, transforms for the next item would pile up on those of the
// last one.
bool GdipGraphics::resetTransform() { return note(gdip::GdipResetWorldTransform(native())); }

bool GdipGraphics::setInterpolationMode(int mode) {
  return note(gdip::GdipSetInterpolationMode(native(), static_cast<InterpolationMode>(mode)));
}

bool GdipGraphics::setPixelOffsetMode(int mode) {
  return note(gdip::GdipSetPixelOffsetMode(native(), static_cast<PixelOffsetMode>(mode)));
}

bool GdipGraphics::setTextRenderingHint(int hint) {
  return note(gdip::GdipSetTextRenderingHint(native(), static_cast<TextRenderingHint>(hint)));
}

bool GdipGraphics::drawLine(const GdipPen& pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return note(gdip::GdipDrawLine(native(), static_cast<GpPen*>(pen.handle()), x1, y1, x2, y2));
}

bool GdipGraphics::drawRectangle(const GdipPen& pen, REAL x, REAL y, REAL width, REAL height) {
  return note(
      gdip::GdipDrawRectangle(native(), static_cast<GpPen*>(pen.handle()), x, y, width, height));
}

bool GdipGraphics::drawPath(const GdipPen& pen, const GdipPath& path) {
  return note(gdip::GdipDrawPath(native(), static_cast<GpPen*>(pen.handle()),
                                 static_cast<GpPath*>(path.handle())));
}

// Overwrites instead of blending, alpha included: colour 0 turns a 32-bit ARGB image fully
// transparent, where a fill with that colour would change nothing.
bool GdipGraphics::clear(ARGB colour) { return note(gdip::GdipGraphicsClear(native(), colour)); }

bool GdipGraphics::fillRectangle(const GdipBrush& brush, REAL x, REAL y, REAL width, REAL height) {
  return note(gdip::GdipFillRectangle(native(), static_cast<GpBrush*>(brush.handle()), x, y, width,
                                      height));
}

bool GdipGraphics::fillPath(const GdipBrush& brush, const GdipPath& path) {
  return note(gdip::GdipFillPath(native(), static_cast<GpBrush*>(brush.handle()),
                                 static_cast<GpPath*>(path.handle())));
}

bool GdipGraphics::fillEllipse(const GdipBrush& brush, REAL x, REAL y, REAL width, REAL height) {
  return note(
      gdip::GdipFillEllipse(native(), static_cast<GpBrush*>(brush.handle()), x, y, width, height));
}

bool GdipGraphics::drawString(std::string_view text, const GdipFont& font, const GdipBrush& brush,
                              const RectF& layout, const GdipStringFormat& format) {
  // The converted temporary lives until the inner call returns, so the view onto it stays valid.
  return drawString(wideFromAnsi(text), font, brush, layout, format);
}

// The text ends at its first zero character: "ab", a zero and "cd" draw as "ab" with length 2.
// Without a zero, find gives npos and the whole text is kept. The copy is needed because a view
// may end in the middle of a longer string.
bool GdipGraphics::drawString(std::wstring_view text, const GdipFont& font, const GdipBrush& brush,
                              const RectF& layout, const GdipStringFormat& format) {
  // GDI+ takes the text zero-terminated.
  const std::wstring wide(text.substr(0, text.find(L'\0')));
  return note(gdip::GdipDrawString(native(), wide.c_str(), static_cast<INT>(wide.size()),
                                   static_cast<GpFont*>(font.handle()), &layout,
                                   static_cast<GpStringFormat*>(format.handle()),
                                   static_cast<GpBrush*>(brush.handle())));
}

// The layout limits the area the text may wrap in, and bounds receives the box it takes up. The
// two null pointers decline the counts of fitted characters and filled lines. Unlike in
// drawString, the text is not cut at an embedded zero.
bool GdipGraphics::measureString(std::string_view text, const GdipFont& font, const RectF& layout,
                                 const GdipStringFormat& format, RectF& bounds) {
  const std::wstring wide = wideFromAnsi(text);
  return note(gdip::GdipMeasureString(
      native(), wide.c_str(), static_cast<INT>(wide.size()), static_cast<GpFont*>(font.handle()),
      &layout, static_cast<GpStringFormat*>(format.handle()), &bounds, nullptr, nullptr));
}

// GDI+ sizes the image by its resolution here: one 100 pixels wide at 192 dpi covers 50 pixels on
// a 96 dpi surface. drawImageRectRect gives control over the size.
bool GdipGraphics::drawImage(const GdipImage& image, REAL x, REAL y) {
  return note(gdip::GdipDrawImage(native(), static_cast<GpImage*>(image.handle()), x, y));
}

bool GdipGraphics::drawImageRectRect(const GdipImage& image, REAL x, REAL y, REAL width,
                                     REAL height, int unit) {
  auto* native_image = static_cast<GpImage*>(image.handle());
  // Both start at 0 and their statuses are not noted; the result comes from the draw call alone.
  UINT imageWidth = 0, imageHeight = 0;
  gdip::GdipGetImageWidth(native_image, &imageWidth);
  gdip::GdipGetImageHeight(native_image, &imageHeight);
  // The source is the full image from (0, 0), so a 200 by 100 image drawn into 50 by 50 is
  // squeezed, not cropped. The unit applies to the source rectangle, whose size was read in
  // pixels, which is why UnitPixel is the fitting default.
  return note(gdip::GdipDrawImageRectRect(
      native(), native_image, x, y, width, height, 0, 0, static_cast<REAL>(imageWidth),
      static_cast<REAL>(imageHeight), static_cast<GpUnit>(unit), nullptr, nullptr, nullptr));
}

// The path is taken in world coordinates, so the transform in force at this call places it.
// CombineModeReplace drops the earlier clip, while CombineModeIntersect can only narrow it.
bool GdipGraphics::setClipPath(const GdipPath& path, int combineMode) {
  return note(gdip::GdipSetClipPath(native(), static_cast<GpPath*>(path.handle()),
                                    static_cast<CombineMode>(combineMode)));
}

bool GdipGraphics::setClipRect(REAL x, REAL y, REAL width, REAL height, int combineMode) {
  return note(
      gdip::GdipSetClipRect(native(), x, y, width, height, static_cast<CombineMode>(combineMode)));
}

// Makes the clip infinite again; it does not bring back a clip that was set earlier.
bool GdipGraphics::resetClip() { return note(gdip::GdipResetClip(native())); }

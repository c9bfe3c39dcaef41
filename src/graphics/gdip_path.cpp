/*
 * Puts matrices, regions and paths behind wrappers that hold one native GDI+ object each. Create
 * methods hand the new pointer and its status to `adopt`, which stores and counts the object;
 * delete methods go through `release`, and the remaining calls through `note`, so `lastStatus`
 * follows each call that reaches GDI+. A path has to be created before figures are added, and a
 * filled wrapper deleted before it is created again, because `adopt` overwrites the handle.
 */
#include "graphics/gdip_path.h"

#include "graphics/gdip_font.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"

using namespace Gdiplus;

bool GdipMatrix::deleteMatrix() { return release<GpMatrix>(gdip::GdipDeleteMatrix); }

bool GdipMatrix::create() {
  GpMatrix* created = nullptr;
  const GpStatus status = gdip::GdipCreateMatrix(&created);
  return adopt(status, created);
}

bool GdipRegion::deleteRegion() { return release<GpRegion>(gdip::GdipDeleteRegion); }

bool GdipRegion::createFromRect(const RectF& rect) {
  GpRegion* created = nullptr;
  const GpStatus status = gdip::GdipCreateRegionRect(&rect, &created);
  return adopt(status, created);
}

bool GdipPath::deletePath() { return release<GpPath>(gdip::GdipDeletePath); }

bool GdipPath::create(int fillMode) {
  GpPath* created = nullptr;
  const GpStatus status = gdip::GdipCreatePath(static_cast<GpFillMode>(fillMode), &created);
  return adopt(status, created);
}

// Also puts the fill mode back to alternate, so a path created with another mode loses it here.
bool GdipPath::reset() { return note(gdip::GdipResetPath(native())); }
bool GdipPath::closeFigure() { return note(gdip::GdipClosePathFigure(native())); }

bool GdipPath::addLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  return note(gdip::GdipAddPathLine(native(), x1, y1, x2, y2));
}

// An arc added to an open figure is joined to its last point by a straight line; the angles are
// degrees, clockwise from the x axis.
bool GdipPath::addArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  return note(gdip::GdipAddPathArc(native(), x, y, width, height, startAngle, sweepAngle));
}

bool GdipPath::addRectangle(REAL x, REAL y, REAL width, REAL height) {
  return note(gdip::GdipAddPathRectangle(native(), x, y, width, height));
}

bool GdipPath::addEllipse(REAL x, REAL y, REAL width, REAL height) {
  return note(gdip::GdipAddPathEllipse(native(), x, y, width, height));
}

bool GdipPath::addString(std::string_view text, const GdipFontFamily& family, int style, REAL size,
                         const RectF& layout, const GdipStringFormat& format) {
  // The length passed on is that of the cut text: "ab\0cd" converts to five characters and is
  // resized to 2.
  const std::wstring wide = wideFromAnsi(text);
  return note(gdip::GdipAddPathString(native(), wide.c_str(), static_cast<INT>(wide.size()),
                                      static_cast<GpFontFamily*>(family.handle()), style, size,
                                      &layout, static_cast<GpStringFormat*>(format.handle())));
}

// Failure gives an all-zero rectangle; `lastStatus` tells it from a path without extent.
RectF GdipPath::worldBounds(const GdipMatrix& matrix, const GdipPen* pen) const {
  RectF bounds;
  if (!note(gdip::GdipGetPathWorldBounds(native(), &bounds, static_cast<GpMatrix*>(matrix.handle()),
                                         pen ? static_cast<GpPen*>(pen->handle()) : nullptr)))
    return RectF();
  return bounds;
}

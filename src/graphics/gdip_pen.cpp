/*
 * Creates GDI+ pens from a colour or a brush and stores them through `adopt`; width changes act on
 * the held pen, so a create call must come first.
 */
#include "graphics/gdip_pen.h"

#include "graphics/gdip_brushes.h"

using namespace Gdiplus;

bool GdipPen::deletePen() { return release<GpPen>(gdip::GdipDeletePen); }

bool GdipPen::create(ARGB colour, REAL width, int unit) {
  GpPen* created = nullptr;
  const GpStatus status = gdip::GdipCreatePen1(colour, width, static_cast<GpUnit>(unit), &created);
  return adopt(status, created);
}

bool GdipPen::createFromBrush(const GdipBrush& brush, REAL width, int unit) {
  GpPen* created = nullptr;
  const GpStatus status = gdip::GdipCreatePen2(static_cast<GpBrush*>(brush.handle()), width,
                                               static_cast<GpUnit>(unit), &created);
  return adopt(status, created);
}

// The width counts in the unit the pen was created with.
bool GdipPen::setWidth(REAL width) {
  return note(gdip::GdipSetPenWidth(static_cast<GpPen*>(handle_), width));
}

// GDI+ pens.
#pragma once

#include "graphics/gdip_object.h"

class GdipBrush;

class GdipPen : public GdipObject {
 public:
  GdipPen() = default;
  GdipPen(GdipPen&&) noexcept = default;
  // Deletes here because the base destructor releases nothing; after a move or `deletePen` the
  // handle is null and this does nothing.
  ~GdipPen() override { deletePen(); }

  bool deletePen();
  bool create(ARGB colour, REAL width = 1, int unit = Gdiplus::UnitPixel);
  bool createFromBrush(const GdipBrush& brush, REAL width = 1, int unit = Gdiplus::UnitPixel);
  bool setWidth(REAL width);
};

// GDI+ brushes: solid, linear gradient, path gradient and texture.
#pragma once

#include <vector>

#include "graphics/gdip_object.h"

// Declared only, since this header uses both classes just by reference.
class GdipImage;
class GdipPath;

class GdipBrush : public GdipObject {
 public:
  // The destructor below would suppress the implicit move, so it is asked for here; declaring it
  // also removes copying, which would put one handle into two wrappers.
  GdipBrush(GdipBrush&&) noexcept = default;
  // The derived brushes declare no destructor of their own, so their handles are deleted here.
  ~GdipBrush() override { deleteBrush(); }
  bool deleteBrush();
  [[nodiscard]] int type() const;

 protected:
  GdipBrush() = default;
};

class GdipSolidBrush : public GdipBrush {
 public:
  GdipSolidBrush() = default;
  bool create(ARGB colour);
};

class GdipLinearGradientBrush : public GdipBrush {
 public:
  GdipLinearGradientBrush() = default;
  // Tiled beyond the two points.
  bool create(const PointF& point1, const PointF& point2, ARGB colour1, ARGB colour2);
  bool setPresetBlend(const std::vector<ARGB>& colours, const std::vector<REAL>& positions);
  bool setLinearBlend(REAL focus, REAL scale);
};

// createFromPath comes first: the setters work on the gradient it made.
class GdipPathGradientBrush : public GdipBrush {
 public:
  GdipPathGradientBrush() = default;
  bool createFromPath(const GdipPath& path);
  bool setCentreColour(ARGB colour);
  // Count 0 means the whole array.
  bool setSurroundColours(const std::vector<ARGB>& colours, int count = 0);
  bool setCentrePoint(const PointF& point);
  bool setFocusScales(REAL x, REAL y);
};

class GdipTextureBrush : public GdipBrush {
 public:
  GdipTextureBrush() = default;
  // wrapMode carries a Gdiplus::WrapMode value as an int.
  bool create(const GdipImage& image, int wrapMode = Gdiplus::WrapModeTile);
};

// GDI+ paths, and the matrix and region kinds the paths and clips take.
#pragma once

#include <string_view>

#include "graphics/gdip_object.h"

class GdipFontFamily;
class GdipPen;
class GdipStringFormat;

// Used empty, standing for "no matrix".
class GdipMatrix : public GdipObject {
 public:
  GdipMatrix() = default;
  GdipMatrix(GdipMatrix&&) noexcept = default;
  ~GdipMatrix() override { deleteMatrix(); }
  bool deleteMatrix();
  bool create();
};

class GdipRegion : public GdipObject {
 public:
  GdipRegion() = default;
  GdipRegion(GdipRegion&&) noexcept = default;
  ~GdipRegion() override { deleteRegion(); }
  bool deleteRegion();
  bool createFromRect(const RectF& rect);
};

class GdipPath : public GdipObject {
 public:
  GdipPath() = default;
  GdipPath(GdipPath&&) noexcept = default;
  ~GdipPath() override { deletePath(); }

  bool deletePath();
  bool create(int fillMode = Gdiplus::FillModeAlternate);
  bool reset();
  bool closeFigure();
  bool addLine(REAL x1, REAL y1, REAL x2, REAL y2);
  bool addArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  bool addRectangle(REAL x, REAL y, REAL width, REAL height);
  bool addEllipse(REAL x, REAL y, REAL width, REAL height);
  bool addString(std::string_view text, const GdipFontFamily& family, int style, REAL size,
                 const RectF& layout, const GdipStringFormat& format);
  // Bounds of the path; an empty matrix or pen wrapper stands for none.
  [[nodiscard]] RectF worldBounds(const GdipMatrix& matrix = {},
                                  const GdipPen* pen = nullptr) const;

 private:
  [[nodiscard]] Gdiplus::GpPath* native() const { return static_cast<Gdiplus::GpPath*>(handle_); }
};

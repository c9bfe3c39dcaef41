// A GDI+ drawing surface on a DC or an image.
#pragma once

#include <string_view>

#include "graphics/gdip_object.h"

// The methods take these by reference, so their headers are needed only where the calls are
// implemented.
class GdipBrush;
class GdipFont;
class GdipImage;
class GdipPath;
class GdipPen;
class GdipStringFormat;

// Create the surface first, then set modes, transform and clip, then draw. The objects to draw
// with are const references whose handles are read during the call, so the caller keeps ownership
// of them.
class GdipGraphics : public GdipObject {
 public:
  GdipGraphics() = default;
  // Spelled out because the declared destructor suppresses the implicit move; copying is thereby
  // deleted, which keeps one native surface from getting two owners.
  GdipGraphics(GdipGraphics&&) noexcept = default;
  ~GdipGraphics() override { deleteGraphics(); }

  bool deleteGraphics();
  // A null device means the plain DC variant.
  bool createFromHdc(HDC dc, HANDLE device = nullptr);
  bool createFromImage(const GdipImage& image);

  // These ints carry values of the GDI+ enums with matching names.
  bool setCompositingQuality(int quality);
  bool setSmoothingMode(int mode);
  bool setInterpolationMode(int mode);
  bool setPixelOffsetMode(int mode);
  bool setTextRenderingHint(int hint);
  // The world transform: what is drawn next is moved by (dx, dy), then scaled, from the origin.
  bool translateTransform(REAL dx, REAL dy);
  // Scales multiply until resetTransform: two calls with 2 enlarge by 4.
  bool scaleTransform(REAL sx, REAL sy);
  bool resetTransform();

  bool drawLine(const GdipPen& pen, REAL x1, REAL y1, REAL x2, REAL y2);
  bool drawRectangle(const GdipPen& pen, REAL x, REAL y, REAL width, REAL height);
  bool drawPath(const GdipPen& pen, const GdipPath& path);
  bool clear(ARGB colour);
  bool fillRectangle(const GdipBrush& brush, REAL x, REAL y, REAL width, REAL height);
  bool fillPath(const GdipBrush& brush, const GdipPath& path);
  bool fillEllipse(const GdipBrush& brush, REAL x, REAL y, REAL width, REAL height);
  // Narrow text is converted and passed on to the wide overload below.
  bool drawString(std::string_view text, const GdipFont& font, const GdipBrush& brush,
                  const RectF& layout, const GdipStringFormat& format);
  bool drawString(std::wstring_view text, const GdipFont& font, const GdipBrush& brush,
                  const RectF& layout, const GdipStringFormat& format);
  // Read bounds only after a true result.
  bool measureString(std::string_view text, const GdipFont& font, const RectF& layout,
                     const GdipStringFormat& format, RectF& bounds);
  bool drawImage(const GdipImage& image, REAL x, REAL y);
  // Draws the whole image into the rectangle.
  bool drawImageRectRect(const GdipImage& image, REAL x, REAL y, REAL width, REAL height,
                         int unit = Gdiplus::UnitPixel);
  // By default a new clip replaces the old one; pass another CombineMode to combine them.
  bool setClipPath(const GdipPath& path, int combineMode = Gdiplus::CombineModeReplace);
  bool setClipRect(REAL x, REAL y, REAL width, REAL height,
                   int combineMode = Gdiplus::CombineModeReplace);
  bool resetClip();

 private:
  // The cast holds because both create methods adopt a GpGraphics.
  [[nodiscard]] Gdiplus::GpGraphics* native() const {
    return static_cast<Gdiplus::GpGraphics*>(handle_);
  }
};

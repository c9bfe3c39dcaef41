/*
 * Creates native GDI+ brushes and changes their colours and blends. A create method passes the
 * status and the new pointer to adopt; a setter casts handle_ to its own native kind and reports
 * the status through note. The casts are unchecked, so the create method of the same class has to
 * run before a setter.
 */
#include "graphics/gdip_brushes.h"

#include <algorithm>

#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"

using namespace Gdiplus;

bool GdipBrush::deleteBrush() { return release<GpBrush>(gdip::GdipDeleteBrush); }

// BrushTypeSolidColor is 0, so a failed query and a solid brush both give 0.
int GdipBrush::type() const {
  GpBrushType brushType = BrushTypeSolidColor;
  return note(gdip::GdipGetBrushType(static_cast<GpBrush*>(handle_), &brushType))
             ? static_cast<int>(brushType)
             : 0;
}

bool GdipSolidBrush::create(ARGB colour) {
  GpSolidFill* created = nullptr;
  const GpStatus status = gdip::GdipCreateSolidFill(colour, &created);
  return adopt(status, created);
}

bool GdipLinearGradientBrush::create(const PointF& point1, const PointF& point2, ARGB colour1,
                                     ARGB colour2) {
  GpLineGradient* created = nullptr;
  const GpStatus status =
      gdip::GdipCreateLineBrush(&point1, &point2, colour1, colour2, WrapModeTile, &created);
  return adopt(status, created);
}

// With 3 colours, positions 0, 0.5 and 1 put the second colour halfway; a fourth position would
// pass the check and be ignored.
bool GdipLinearGradientBrush::setPresetBlend(const std::vector<ARGB>& colours,
                                             const std::vector<REAL>& positions) {
  // GDI+ reads as many positions as colours.
  if (positions.size() < colours.size()) return note(InvalidParameter);
  return note(gdip::GdipSetLinePresetBlend(static_cast<GpLineGradient*>(handle_), colours.data(),
                                           positions.data(), static_cast<INT>(colours.size())));
}

// Focus 0.5 with scale 1 puts the second colour in the middle and the first one at both ends.
bool GdipLinearGradientBrush::setLinearBlend(REAL focus, REAL scale) {
  return note(gdip::GdipSetLineLinearBlend(static_cast<GpLineGradient*>(handle_), focus, scale));
}

bool GdipPathGradientBrush::createFromPath(const GdipPath& path) {
  GpPathGradient* created = nullptr;
  const GpStatus status =
      gdip::GdipCreatePathGradientFromPath(static_cast<GpPath*>(path.handle()), &created);
  return adopt(status, created);
}

bool GdipPathGradientBrush::setCentreColour(ARGB colour) {
  return note(gdip::GdipSetPathGradientCenterColor(static_cast<GpPathGradient*>(handle_), colour));
}

bool GdipPathGradientBrush::setSurroundColours(const std::vector<ARGB>& colours, int count) {
  // A count above the array size is cut down to it: 10 with 4 colours gives 4, and so does 0 or a
  // negative count.
  INT used = count > 0 ? std::min(count, static_cast<int>(colours.size()))
                       : static_cast<INT>(colours.size());
  // The count is passed by address because GDI+ treats it as input and output; what it writes back
  // is dropped.
  return note(gdip::GdipSetPathGradientSurroundColorsWithCount(
      static_cast<GpPathGradient*>(handle_), colours.data(), &used));
}

bool GdipPathGradientBrush::setCentrePoint(const PointF& point) {
  return note(gdip::GdipSetPathGradientCenterPoint(static_cast<GpPathGradient*>(handle_), &point));
}

// Fractions of the path's size: 0.5 and 0.5 keep the centre colour over an inner area half as wide
// and half as high.
bool GdipPathGradientBrush::setFocusScales(REAL x, REAL y) {
  return note(gdip::GdipSetPathGradientFocusScales(static_cast<GpPathGradient*>(handle_), x, y));
}

bool GdipTextureBrush::create(const GdipImage& image, int wrapMode) {
  GpTexture* created = nullptr;
  const GpStatus status = gdip::GdipCreateTexture(static_cast<GpImage*>(image.handle()),
                                                  static_cast<GpWrapMode>(wrapMode), &created);
  return adopt(status, created);
}

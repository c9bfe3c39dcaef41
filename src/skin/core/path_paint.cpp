/*
 * Builds paths for simple shapes and paints paths, rectangles and lines with brushes and pens that
 * live for one call. A painter gets a path from one of the builders and passes it to the fills and
 * outlines, which leave it unchanged, so one path can serve several calls. The gradient calls
 * first check that their brush or pen exists and otherwise draw nothing.
 */
#include "skin/core/path_paint.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_pen.h"
#include "skin/core/shapes.h"

// The path is returned by value, so the caller owns it and its GDI+ object goes when the caller's
// variable does.
GdipPath roundRectPath(REAL x, REAL y, REAL width, REAL height, REAL r) {
  GdipPath path;
  path.create();
  addRoundRect(path, x, y, width, height, r);
  return path;
}

GdipPath ellipsePath(REAL x, REAL y, REAL width, REAL height) {
  GdipPath path;
  path.create();
  path.addEllipse(x, y, width, height);
  return path;
}

GdipPath rectPath(REAL x, REAL y, REAL width, REAL height) {
  GdipPath path;
  path.create();
  path.addRectangle(x, y, width, height);
  return path;
}

// The figure is left open: an outline has no bottom line, while a fill still closes it with a
// straight edge.
GdipPath topRoundPath(REAL x, REAL y, REAL width, REAL height, REAL r) {
  GdipPath path;
  path.create();
  addTopRoundShape(path, x, y, width, height, r);
  return path;
}

GdipPath topRightRoundPath(REAL x, REAL y, REAL width, REAL height, REAL r) {
  GdipPath path;
  path.create();
  addTopRightRoundShape(path, x, y, width, height, r);
  return path;
}

void fillSolid(GdipGraphics& graphics, const GdipPath& path, ARGB colour) {
  GdipSolidBrush brush;
  brush.create(colour);
  graphics.fillPath(brush, path);
}

void fillRectSolid(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height, ARGB colour) {
  GdipSolidBrush brush;
  brush.create(colour);
  graphics.fillRectangle(brush, x, y, width, height);
}

void fillGradient(GdipGraphics& graphics, const GdipPath& path, PointF from, PointF to,
                  ARGB fromColour, ARGB toColour) {
  GdipLinearGradientBrush brush;
  // Equal end points make no gradient: nothing is drawn.
  if (brush.create(from, to, fromColour, toColour)) graphics.fillPath(brush, path);
}

void fillRectGradient(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height, PointF from,
                      PointF to, ARGB fromColour, ARGB toColour) {
  // The end points need not be the rectangle's corners: they set the direction and length of the
  // gradient, and the rectangle only limits what is painted.
  GdipLinearGradientBrush brush;
  if (brush.create(from, to, fromColour, toColour))
    graphics.fillRectangle(brush, x, y, width, height);
}

void fillGlow(GdipGraphics& graphics, const GdipPath& path, ARGB centreColour, REAL focus,
              ARGB surroundColour) {
  GdipPathGradientBrush brush;
  // The brush takes its boundary from this same path, so the fade ends exactly at the filled
  // outline. Without a brush nothing is drawn.
  if (!brush.createFromPath(path)) return;
  brush.setCentreColour(centreColour);
  // A single colour serves for the whole outline.
  brush.setSurroundColours({surroundColour});
  // The same factor is used in both directions: with 0.5 the centre colour fills a half-size copy
  // of the outline before the fade begins, with 0 it is a single point.
  brush.setFocusScales(focus, focus);
  graphics.fillPath(brush, path);
}

void outlinePath(GdipGraphics& graphics, const GdipPath& path, ARGB colour, REAL width) {
  GdipPen pen;
  pen.create(colour, width);
  graphics.drawPath(pen, path);
}

namespace {

// A one-pixel pen painting a linear gradient; empty when the end points are equal.
GdipPen gradientPen(PointF from, PointF to, ARGB fromColour, ARGB toColour) {
  GdipPen pen;
  GdipLinearGradientBrush brush;
  // The brush ends with this function while the pen lives on; GDI+ gives a pen its own copy of the
  // brush.
  if (brush.create(from, to, fromColour, toColour)) pen.createFromBrush(brush, 1);
  return pen;
}

}  // namespace

void outlineGradient(GdipGraphics& graphics, const GdipPath& path, PointF from, PointF to,
                     ARGB fromColour, ARGB toColour) {
  // A pen without a handle is the sign that the gradient could not be made, so the outline is left
  // out.
  if (const GdipPen pen = gradientPen(from, to, fromColour, toColour); pen.handle())
    graphics.drawPath(pen, path);
}

void strokeGradientLine(GdipGraphics& graphics, PointF start, PointF end, PointF from, PointF to,
                        ARGB fromColour, ARGB toColour) {
  if (const GdipPen pen = gradientPen(from, to, fromColour, toColour); pen.handle())
    graphics.drawLine(pen, start.X, start.Y, end.X, end.Y);
}

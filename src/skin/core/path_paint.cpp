#include "skin/core/path_paint.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_pen.h"
#include "skin/core/shapes.h"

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

void fillGlow(GdipGraphics& graphics, const GdipPath& path, ARGB centreColour, REAL focus,
              ARGB surroundColour) {
  GdipPathGradientBrush brush;
  if (!brush.createFromPath(path)) return;
  brush.setCentreColour(centreColour);
  brush.setSurroundColours({surroundColour});
  brush.setFocusScales(focus, focus);
  graphics.fillPath(brush, path);
}

void outlinePath(GdipGraphics& graphics, const GdipPath& path, ARGB colour, REAL width) {
  GdipPen pen;
  pen.create(colour, width);
  graphics.drawPath(pen, path);
}

/*
 * Appends outlines to a path as clockwise runs of lines and arcs. The order matters, because GDI+
 * joins each piece to the end of the one before with a straight line.
 */
#include "skin/core/shapes.h"

#include <algorithm>

void addRoundRect(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r) {
  r = std::clamp<REAL>(r, 1, 100);
  path.addArc(x + width - r, y, r, r, 270, 90);
  // The box is one larger but starts one earlier, so its right and bottom edges still meet the
  // rectangle's.
  path.addArc(x + width - r - 1, y + height - r - 1, r + 1, r + 1, 0, 90);
  path.addArc(x, y + height - r, r, r, 90, 90);
  path.addArc(x, y, r, r, 180, 90);
  // Closing draws the left edge.
  path.closeFigure();
}

void addTopRoundShape(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r) {
  path.addLine(x, y + height, x, y + r);
  path.addArc(x, y, r, r, 180, 90);
  path.addLine(x + r, y, x + width - r, y);
  path.addArc(x + width - r, y, r, r, 270, 90);
  path.addLine(x + width, y + r, x + width, y + height);
}

void addTopRightRoundShape(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r) {
  path.addLine(x, y + height, x, y);
  path.addLine(x, y, x + width - r, y);
  path.addArc(x + width - r, y, r, r, 270, 90);
  path.addLine(x + width, y + r, x + width, y + height);
}

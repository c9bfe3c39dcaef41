// The path shapes of the skin: rounded rectangles, the open top-rounded tab outline and the close
// button's shape. Arcs are given by their bounding square: a corner size r is an r x r ellipse.
#pragma once

#include "graphics/gdip_path.h"

// Corner size clamped to 1..100; the bottom-right corner is one pixel larger than the others.
void addRoundRect(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r);
// Rounded top corners, no bottom edge.
void addTopRoundShape(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r);
// Square top-left corner, rounded top-right corner, no bottom edge.
void addTopRightRoundShape(GdipPath& path, REAL x, REAL y, REAL width, REAL height, REAL r);

// One-call fills and outlines of the skin's shapes. Each call makes its brush or pen, draws and
// releases it, so a painter holds no GDI+ object beyond the line that needs it.
#pragma once

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_path.h"

// A closed rounded rectangle (the primitive's corners) or an ellipse.
[[nodiscard]] GdipPath roundRectPath(REAL x, REAL y, REAL width, REAL height, REAL r);
[[nodiscard]] GdipPath ellipsePath(REAL x, REAL y, REAL width, REAL height);
[[nodiscard]] GdipPath rectPath(REAL x, REAL y, REAL width, REAL height);
// Open at the bottom: rounded at the two top corners, or at the top-right one only.
[[nodiscard]] GdipPath topRoundPath(REAL x, REAL y, REAL width, REAL height, REAL r);
[[nodiscard]] GdipPath topRightRoundPath(REAL x, REAL y, REAL width, REAL height, REAL r);

void fillSolid(GdipGraphics& graphics, const GdipPath& path, ARGB colour);
void fillRectSolid(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height, ARGB colour);
// A linear gradient from one point to the other, tiled beyond them.
void fillGradient(GdipGraphics& graphics, const GdipPath& path, PointF from, PointF to,
                  ARGB fromColour, ARGB toColour);
// The same gradient over a rectangle.
void fillRectGradient(GdipGraphics& graphics, REAL x, REAL y, REAL width, REAL height, PointF from,
                      PointF to, ARGB fromColour, ARGB toColour);
// A path gradient: the centre colour (its spot scaled by `focus`) fading to the surround colour
// at the outline, transparent white unless given.
void fillGlow(GdipGraphics& graphics, const GdipPath& path, ARGB centreColour, REAL focus,
              ARGB surroundColour = 0x00FFFFFF);
void outlinePath(GdipGraphics& graphics, const GdipPath& path, ARGB colour, REAL width = 1);
// One-pixel strokes in a linear gradient from one point to the other: an outline, or the line
// from `start` to `end`.
void outlineGradient(GdipGraphics& graphics, const GdipPath& path, PointF from, PointF to,
                     ARGB fromColour, ARGB toColour);
void strokeGradientLine(GdipGraphics& graphics, PointF start, PointF end, PointF from, PointF to,
                        ARGB fromColour, ARGB toColour);

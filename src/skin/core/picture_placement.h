// How a picture is laid into a rectangle: the theme into a skinned window, a panel's picture into
// the panel. GUI thread only, like every skin painter.
#pragma once

#include <windows.h>

class GdipGraphics;
class GdipImage;

enum PicturePlacement : int {
  kPictureTopLeft = 0,  // unscaled at the top-left corner
  kPictureTopRight = 1,
  kPictureCentred = 2,  // unscaled
  kPictureStretched = 3,
  kPictureTiled = 4,
};

// Where the theme's placement and the panel's part ways; the defaults are the panel's.
struct PlacementRules {
  // Top-right: a picture wider than the area still ends at its right edge, rather than starting
  // at its left.
  bool rightAlignWiderPicture = false;
  // Centred: the offset is truncated to whole pixels.
  bool centreOnWholePixels = false;
  // Tiled: only a strip of the picture's height along the top, rather than the whole area.
  bool tileAlongTopOnly = false;
};

// Draws the picture into `area` as `placement` says; nothing for an unknown placement.
void placePicture(GdipGraphics& graphics, const GdipImage& picture, int placement, const RECT& area,
                  const PlacementRules& rules = {});

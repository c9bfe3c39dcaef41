/*
 * Turns a placement number into one draw call: the picture at its own size in a corner or the
 * centre, stretched, or repeated through a texture brush. Nothing here clips to the area, so an
 * unscaled picture larger than it is drawn past its edges unless the caller has set a clip.
 */
#include "skin/core/picture_placement.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"

void placePicture(GdipGraphics& graphics, const GdipImage& picture, int placement, const RECT& area,
                  const PlacementRules& rules) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int pictureWidth = static_cast<int>(picture.width());
  const int pictureHeight = static_cast<int>(picture.height());
  const auto real = [](int value) { return static_cast<REAL>(value); };
  const REAL left = real(area.left), top = real(area.top);
  const REAL iw = real(pictureWidth), ih = real(pictureHeight);
  switch (placement) {
    case kPictureTopLeft:
      graphics.drawImageRectRect(picture, left, top, iw, ih);
      break;
    case kPictureTopRight: {
      // For a picture 300 wide in an area 200 wide, the rule starts it 100 pixels left of the
      // area; without the rule it starts at the left edge and runs over on the right.
      const bool fromRight = rules.rightAlignWiderPicture || pictureWidth < width;
      graphics.drawImageRectRect(picture, fromRight ? left + real(width) - iw : left, top, iw, ih);
      break;
    }
    case kPictureCentred:
      if (rules.centreOnWholePixels) {
        // The integer division drops the half pixel: a picture 50 wide in an area of 101 is offset
        // by 25, where the other branch gives 25.5.
        graphics.drawImageRectRect(picture, left + real((width - pictureWidth) / 2),
                                   top + real((height - pictureHeight) / 2), iw, ih);
      } else {
        graphics.drawImageRectRect(picture, left + (real(width) - iw) / 2,
                                   top + (real(height) - ih) / 2, iw, ih);
      }
      break;
    case kPictureStretched:
      graphics.drawImageRectRect(picture, left, top, real(width), real(height));
      break;
    case kPictureTiled: {
      GdipTextureBrush tiles;
      if (tiles.create(picture))
        graphics.fillRectangle(tiles, left, top, real(width),
                               rules.tileAlongTopOnly ? ih : real(height));
      break;
    }
    default:
      break;
  }
}

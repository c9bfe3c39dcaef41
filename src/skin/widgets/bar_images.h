// The pictures of the bar's buttons: decoded from bytes or a file (icons included) and drawn into a
// rectangle, in gray for a disabled button.
#pragma once

#include <windows.h>

#include <string_view>

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"

struct ButtonPicture {
  std::string_view bytes;
  std::string_view file;  // used instead of the bytes when not empty
  bool gray = false;
};
// Draws the picture stretched into the rectangle; an icon file is drawn with GDI on `dc` (the DC
// the graphics draws on). Nothing is drawn when the picture cannot be decoded.
void drawButtonPicture(GdipGraphics& graphics, HDC dc, const ButtonPicture& picture,
                       const RectF& rect);

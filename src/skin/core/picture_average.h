// The average colour of a picture, from random samples: the theme's colour under its picture.
// Touches nothing but the picture, so the theme's preparation thread samples with it too.
#pragma once

#include <windows.h>

class GdipBitmap;

// Average colour of 2000 random pixels of the picture; black for no picture or an empty one.
[[nodiscard]] COLORREF sampledAverageColour(const GdipBitmap* picture);

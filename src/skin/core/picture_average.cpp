#include "skin/core/picture_average.h"

#include <random>

#include "graphics/gdip_image.h"

namespace {
constexpr int kAverageSamples = 2000;
}  // namespace

COLORREF sampledAverageColour(const GdipBitmap* picture) {
  const int width = picture ? static_cast<int>(picture->width()) : 0;
  const int height = picture ? static_cast<int>(picture->height()) : 0;
  unsigned long red = 0, green = 0, blue = 0;
  if (width > 0 && height > 0) {
    // Seeded once per call: reseeding from the clock before every draw would sample one pixel.
    std::mt19937 generator(GetTickCount());
    std::uniform_int_distribution<int> xs(0, width - 1), ys(0, height - 1);
    for (int i = 0; i < kAverageSamples; ++i) {
      const ARGB pixel = picture->getPixel(xs(generator), ys(generator));
      red += (pixel >> 16) & 0xFF;
      green += (pixel >> 8) & 0xFF;
      blue += pixel & 0xFF;
    }
  }
  return RGB(red / kAverageSamples, green / kAverageSamples, blue / kAverageSamples);
}

#include "skin/core/decoded_pictures.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "graphics/gdip_graphics.h"
#include "skin/core/colours.h"
#include "skin/core/dpi_scale.h"

namespace {

// A theme brings a handful of glyphs and a panel a few pictures; beyond this many the kept ones are
// dropped rather than grown without end (a program that sets many themes).
constexpr std::size_t kMostPictures = 64;

// A decoded picture resized to the size it is shown at.
using SizedKey = std::tuple<const GdipBitmap*, int, int>;

struct Store {
  std::map<std::string, std::unique_ptr<GdipBitmap>, std::less<>> byBytes;
  std::map<COLORREF, std::unique_ptr<GdipBitmap>> checkMarks;
  std::map<SizedKey, std::unique_ptr<GdipBitmap>> bySize;
};

// At namespace scope rather than made on first use: constructed before the program's start, it is
// destroyed only after every exit handler the program registers, so the one that ends GDI+ (and
// empties it first) still finds it.
Store pictures;

Store& store() { return pictures; }

// Kept pictures are not paint-time objects: they leave the live-object count.
std::unique_ptr<GdipBitmap> keep(std::unique_ptr<GdipBitmap> picture) {
  if (picture->handle()) {
    picture->leaveCount();
    return picture;
  }
  return nullptr;
}

std::unique_ptr<GdipBitmap> tint(const GdipBitmap& mark, COLORREF colour) {
  auto tinted = std::make_unique<GdipBitmap>();
  const int width = static_cast<int>(mark.width()), height = static_cast<int>(mark.height());
  if (!tinted->create(width, height)) return nullptr;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ARGB pixel = mark.getPixel(x, y);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (r == 255 && g == 255 && b == 255) continue;
      const auto alpha = static_cast<BYTE>(255 - (r + g + b) / 3);
      const COLORREF shade = RGB(r * GetRValue(colour) / 255, g * GetGValue(colour) / 255,
                                 b * GetBValue(colour) / 255);
      tinted->setPixel(x, y, argbFromColour(shade, alpha));
    }
  }
  return tinted;
}

std::unique_ptr<GdipBitmap> resized(const GdipBitmap& picture, int width, int height) {
  auto sized = std::make_unique<GdipBitmap>();
  if (!sized->create(width, height)) return nullptr;
  GdipGraphics graphics;
  if (!graphics.createFromImage(*sized)) return nullptr;
  graphics.setInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.setPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.drawImageRectRect(picture, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
  return sized;
}

}  // namespace

const GdipBitmap* pictureAtSize(const GdipBitmap* picture, int width, int height) {
  // At 96 dpi the pictures are drawn as they always were, pixel for pixel.
  if (!picture || width <= 0 || height <= 0 || skinDpi() == kBaseDpi) return picture;
  if (static_cast<int>(picture->width()) == width && static_cast<int>(picture->height()) == height)
    return picture;
  auto& kept = store().bySize;
  const SizedKey key{picture, width, height};
  if (const auto found = kept.find(key); found != kept.end()) return found->second.get();
  std::unique_ptr<GdipBitmap> sized = resized(*picture, width, height);
  if (!sized) return picture;
  if (kept.size() >= kMostPictures) kept.clear();
  return kept.emplace(key, keep(std::move(sized))).first->second.get();
}

int picturesAtSizeKept() { return static_cast<int>(store().bySize.size()); }

void forgetPicturesAtSize() { store().bySize.clear(); }

namespace {

const GdipBitmap* keepDecoded(std::string_view bytes, std::unique_ptr<GdipBitmap> picture) {
  auto& kept = store().byBytes;
  if (kept.size() >= kMostPictures) {
    // The resized copies are keyed by the pictures they were made from.
    store().bySize.clear();
    kept.clear();
  }
  // A failed decode is kept too (as null): the bytes are not tried again on every render.
  return kept.emplace(std::string(bytes), keep(std::move(picture))).first->second.get();
}

}  // namespace

const GdipBitmap* decodedPicture(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  auto& kept = store().byBytes;
  if (const auto found = kept.find(bytes); found != kept.end()) return found->second.get();
  auto picture = std::make_unique<GdipBitmap>();
  picture->loadFromBytes(bytes);
  return keepDecoded(bytes, std::move(picture));
}

void keepDecodedPicture(std::string_view bytes, std::unique_ptr<GdipBitmap> picture) {
  if (bytes.empty() || !picture || store().byBytes.contains(bytes)) return;
  (void)keepDecoded(bytes, std::move(picture));
}

const GdipBitmap* decodedPicture(SkinPicture picture) {
  return decodedPicture(skinPictureBytes(picture));
}

const GdipBitmap* tintedCheckMark(COLORREF colour) {
  auto& kept = store().checkMarks;
  if (const auto found = kept.find(colour); found != kept.end()) return found->second.get();
  const GdipBitmap* mark = decodedPicture(SkinPicture::CheckMark);
  std::unique_ptr<GdipBitmap> tinted = mark ? tint(*mark, colour) : nullptr;
  if (kept.size() >= kMostPictures) {
    store().bySize.clear();
    kept.clear();
  }
  return kept.emplace(colour, tinted ? keep(std::move(tinted)) : nullptr).first->second.get();
}

void forgetDecodedPictures() {
  store().bySize.clear();
  store().checkMarks.clear();
  store().byBytes.clear();
}

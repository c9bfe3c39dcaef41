// The embedded skin pictures: each decodes with GDI+ from its bytes, as the painters decode it, to
// the size, format and look the painters rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "decoded_picture.h"
#include "skin/core/pictures.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

enum class Look { Photo, WhiteGlyph, BlackGlyph, Icon, Banner, CheckMark };

struct PictureCase {
  SkinPicture picture;
  const char* name;
  const GUID* format;
  UINT width, height;
  Look look;
};

const std::vector<PictureCase>& allPictures() {
  static const std::vector<PictureCase> cases = {
      {SkinPicture::Theme, "Theme", &ImageFormatJPEG, 1021, 770, Look::Photo},
      {SkinPicture::MinimizeGlyph, "MinimizeGlyph", &ImageFormatPNG, 26, 18, Look::WhiteGlyph},
      {SkinPicture::MaximizeGlyph, "MaximizeGlyph", &ImageFormatPNG, 26, 18, Look::WhiteGlyph},
      {SkinPicture::RestoreGlyph, "RestoreGlyph", &ImageFormatPNG, 26, 18, Look::WhiteGlyph},
      {SkinPicture::CloseGlyph, "CloseGlyph", &ImageFormatPNG, 38, 18, Look::WhiteGlyph},
      {SkinPicture::MessageBoxCloseGlyph, "MessageBoxCloseGlyph", &ImageFormatPNG, 38, 18,
       Look::WhiteGlyph},
      {SkinPicture::PageSingleIcon, "PageSingleIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::PageBatchIcon, "PageBatchIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::PageAboutIcon, "PageAboutIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::CreditBanner, "CreditBanner", &ImageFormatGIF, 311, 168, Look::Banner},
      {SkinPicture::CheckMark, "CheckMark", &ImageFormatPNG, 13, 12, Look::CheckMark},
      {SkinPicture::ArrowUp, "ArrowUp", &ImageFormatPNG, 7, 4, Look::BlackGlyph},
      {SkinPicture::ArrowDown, "ArrowDown", &ImageFormatPNG, 7, 4, Look::BlackGlyph},
      {SkinPicture::ArrowLeft, "ArrowLeft", &ImageFormatPNG, 4, 7, Look::BlackGlyph},
      {SkinPicture::ArrowRight, "ArrowRight", &ImageFormatPNG, 4, 7, Look::BlackGlyph},
      {SkinPicture::SplitArrow, "SplitArrow", &ImageFormatPNG, 7, 5, Look::BlackGlyph},
  };
  return cases;
}

ARGB pixelAt(const std::vector<ARGB>& pixels, UINT width, UINT x, UINT y) {
  return pixels[static_cast<size_t>(y) * width + x];
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Average colour of the pixels with at least `minAlpha` (all of them for 0).
Rgb averageColour(const std::vector<ARGB>& pixels, BYTE minAlpha = 0) {
  Rgb sum;
  size_t n = 0;
  for (ARGB c : pixels) {
    if (alphaOf(c) < minAlpha) continue;
    sum.r += redOf(c), sum.g += greenOf(c), sum.b += blueOf(c);
    ++n;
  }
  if (n > 0) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

// Property 0x5100 or 0x5101 of an image as its raw value bytes.
std::string propertyValue(GpImage* image, PROPID id) {
  UINT size = 0;
  if (GdipGetPropertyItemSize(image, id, &size) != Ok || size < sizeof(PropertyItem)) return {};
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, id, size, item) != Ok) return {};
  return std::string(static_cast<const char*>(item->value), item->length);
}

class SkinPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = std::make_unique<GdiplusSession>(); }
  static void TearDownTestSuite() { session_.reset(); }
  void SetUp() override { ASSERT_TRUE(session_->started()); }

 private:
  static std::unique_ptr<GdiplusSession> session_;
};
std::unique_ptr<GdiplusSession> SkinPictures::session_;

}  // namespace

TEST_F(SkinPictures, EveryPictureIsCompleteAndDecodesAtItsSize) {
  for (const PictureCase& c : allPictures()) {
    SCOPED_TRACE(c.name);
    const std::string_view bytes = skinPictureBytes(c.picture);
    ASSERT_GT(bytes.size(), 16u);
    // Each format's own first and last bytes: nothing was cut at an embedded NUL byte.
    if (c.format == &ImageFormatPNG) {
      EXPECT_EQ(bytes.substr(0, 16), std::string_view("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
      EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string_view("IEND\xae\x42\x60\x82", 8));
    } else if (c.format == &ImageFormatJPEG) {
      EXPECT_EQ(bytes.substr(0, 2), "\xff\xd8");
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xff\xd9");
    } else {
      EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
      EXPECT_EQ(bytes.back(), ';');
    }
    EXPECT_EQ(skinPicture(c.picture), ByteSet(bytes));
    // The view stays valid: a second call gives the very same bytes.
    EXPECT_EQ(skinPictureBytes(c.picture).data(), bytes.data());

    DecodedPicture decoded(bytes);
    ASSERT_NE(decoded.bitmap(), nullptr);
    EXPECT_TRUE(IsEqualGUID(decoded.rawFormat(), *c.format));
    EXPECT_EQ(decoded.width(), c.width);
    EXPECT_EQ(decoded.height(), c.height);
  }
}

TEST_F(SkinPictures, GlyphsArrowsAndIconsAreDrawnOnTransparency) {
  for (const PictureCase& c : allPictures()) {
    if (c.look != Look::WhiteGlyph && c.look != Look::BlackGlyph && c.look != Look::Icon) continue;
    SCOPED_TRACE(c.name);
    DecodedPicture decoded(skinPictureBytes(c.picture));
    EXPECT_TRUE(decoded.pixelFormat() & PixelFormatAlpha);
    // A triangle's base reaches the corners; the arrows are checked pixel by pixel below.
    if (c.look == Look::BlackGlyph) continue;
    const std::vector<ARGB> pixels = decoded.pixels();
    ASSERT_EQ(pixels.size(), size_t{c.width} * c.height);
    for (auto [x, y] :
         {std::pair{0u, 0u}, {c.width - 1, 0u}, {0u, c.height - 1}, {c.width - 1, c.height - 1}}) {
      EXPECT_EQ(alphaOf(pixelAt(pixels, c.width, x, y)), 0) << x << "," << y;
    }
  }
}

TEST_F(SkinPictures, CaptionGlyphsAreWhiteCentredAndShadowed) {
  for (const PictureCase& c : allPictures()) {
    if (c.look != Look::WhiteGlyph) continue;
    SCOPED_TRACE(c.name);
    DecodedPicture decoded(skinPictureBytes(c.picture));
    const std::vector<ARGB> pixels = decoded.pixels();
    ASSERT_EQ(pixels.size(), size_t{c.width} * c.height);
    UINT left = c.width, right = 0, top = c.height, bottom = 0, shadow = 0;
    for (UINT y = 0; y < c.height; ++y) {
      for (UINT x = 0; x < c.width; ++x) {
        const ARGB p = pixelAt(pixels, c.width, x, y);
        const BYTE darkest = std::min({redOf(p), greenOf(p), blueOf(p)});
        const BYTE brightest = std::max({redOf(p), greenOf(p), blueOf(p)});
        if (alphaOf(p) >= 160 && darkest >= 200) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        } else if (alphaOf(p) > 0 && alphaOf(p) < 255 && brightest < 80) {
          ++shadow;
        }
      }
    }
    ASSERT_LE(left, right) << "no white glyph";
    EXPECT_LE(std::abs(int(left) - int(c.width - 1 - right)), 1) << left << ".." << right;
    EXPECT_LE(std::abs(int(top) - int(c.height - 1 - bottom)), 1) << top << ".." << bottom;
    EXPECT_GE(shadow, 4u) << "no soft dark shadow";
  }
}

TEST_F(SkinPictures, ArrowsArePixelExactBlackTriangles) {
  struct Shape {
    SkinPicture picture;
    std::vector<std::string> rows;  // '#' opaque black, '.' fully transparent
  };
  const std::vector<Shape> shapes = {
      {SkinPicture::ArrowUp, {"...#...", "..###..", ".#####.", "#######"}},
      {SkinPicture::ArrowDown, {"#######", ".#####.", "..###..", "...#..."}},
      {SkinPicture::ArrowLeft, {"...#", "..##", ".###", "####", ".###", "..##", "...#"}},
      {SkinPicture::ArrowRight, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}},
      {SkinPicture::SplitArrow, {"..###..", "#######", ".#####.", "..###..", "...#..."}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(static_cast<int>(s.picture));
    DecodedPicture decoded(skinPictureBytes(s.picture));
    const std::vector<ARGB> pixels = decoded.pixels();
    const UINT width = static_cast<UINT>(s.rows[0].size());
    ASSERT_EQ(pixels.size(), width * s.rows.size());
    for (UINT y = 0; y < s.rows.size(); ++y) {
      std::string seen;
      for (UINT x = 0; x < width; ++x) {
        const ARGB p = pixelAt(pixels, width, x, y);
        seen += p == 0xFF000000 ? '#' : alphaOf(p) == 0 ? '.' : '?';
      }
      EXPECT_EQ(seen, s.rows[y]) << "row " << y;
    }
  }
}

TEST_F(SkinPictures, CheckMarkIsADarkTickOnPureWhite) {
  DecodedPicture decoded(skinPictureBytes(SkinPicture::CheckMark));
  const std::vector<ARGB> pixels = decoded.pixels();
  const UINT w = 13, h = 12;
  ASSERT_EQ(pixels.size(), size_t{w} * h);
  // The painter skips pure white and takes alpha from darkness, so white must be exact.
  for (auto [x, y] : {std::pair{0u, 0u}, {w - 1, 0u}, {0u, h - 1}, {w - 1, h - 1}}) {
    EXPECT_EQ(pixelAt(pixels, w, x, y), 0xFFFFFFFFu) << x << "," << y;
  }
  UINT dark = 0, lowestY = 0, lowestX = 0, highestY = h, highestX = 0;
  for (UINT y = 0; y < h; ++y) {
    for (UINT x = 0; x < w; ++x) {
      const ARGB p = pixelAt(pixels, w, x, y);
      EXPECT_EQ(alphaOf(p), 255);
      if ((redOf(p) + greenOf(p) + blueOf(p)) / 3 >= 96) continue;
      ++dark;
      if (y >= lowestY) lowestY = y, lowestX = x;
      if (y < highestY) highestY = y, highestX = x;
    }
  }
  EXPECT_GE(dark, 10u);
  // A tick: its lowest point left of the middle, its highest at the right.
  EXPECT_LT(lowestX, w / 2);
  EXPECT_GT(highestX, w / 2 + 1);
  EXPECT_GT(lowestY, highestY + 3);
}

TEST_F(SkinPictures, PageIconsShowTheirEmblemsUnderASprout) {
  struct Emblem {
    SkinPicture picture;
    const char* name;
    bool hollowCentre;  // the ring
  };
  for (const Emblem& e : {Emblem{SkinPicture::PageSingleIcon, "globe", false},
                          Emblem{SkinPicture::PageBatchIcon, "down arrow", false},
                          Emblem{SkinPicture::PageAboutIcon, "ring", true}}) {
    SCOPED_TRACE(e.name);
    DecodedPicture decoded(skinPictureBytes(e.picture));
    const std::vector<ARGB> pixels = decoded.pixels();
    ASSERT_EQ(pixels.size(), 256u * 256u);
    // Leaves: opaque green pixels in the top quarter, above every emblem.
    UINT leaves = 0;
    for (UINT y = 0; y < 64; ++y) {
      for (UINT x = 0; x < 256; ++x) {
        const ARGB p = pixelAt(pixels, 256, x, y);
        if (alphaOf(p) == 255 && greenOf(p) > redOf(p) + 40 && greenOf(p) > blueOf(p) + 40)
          ++leaves;
      }
    }
    EXPECT_GE(leaves, 400u);
    const BYTE centre = alphaOf(pixelAt(pixels, 256, 128, 152));
    EXPECT_EQ(centre, e.hollowCentre ? 0 : 255);
  }
  // Their colours, averaged over the emblem (below the sprout).
  auto emblemColour = [](SkinPicture picture) {
    DecodedPicture decoded(skinPictureBytes(picture));
    std::vector<ARGB> pixels = decoded.pixels();
    pixels.erase(pixels.begin(), pixels.begin() + 80 * 256);
    return averageColour(pixels, 255);
  };
  const Rgb globe = emblemColour(SkinPicture::PageSingleIcon);
  EXPECT_GT(globe.b, globe.r + 40);
  EXPECT_GT(globe.b, globe.g);
  const Rgb arrow = emblemColour(SkinPicture::PageBatchIcon);
  EXPECT_GT(arrow.g, arrow.r + 40);
  EXPECT_GT(arrow.g, arrow.b + 40);
  const Rgb ring = emblemColour(SkinPicture::PageAboutIcon);
  EXPECT_GT(ring.r, ring.b + 60);
}

TEST_F(SkinPictures, CreditBannerLoopsThreeFullSizeFramesOf20Hundredths) {
  DecodedPicture decoded(skinPictureBytes(SkinPicture::CreditBanner));
  ASSERT_NE(decoded.bitmap(), nullptr);
  UINT frames = 0;
  ASSERT_EQ(GdipImageGetFrameCount(decoded.image(), &FrameDimensionTime, &frames), Ok);
  EXPECT_EQ(frames, 3u);

  const std::string delays = propertyValue(decoded.image(), PropertyTagFrameDelay);
  ASSERT_EQ(delays.size(), 3 * sizeof(UINT));
  std::vector<UINT> values(3);
  std::memcpy(values.data(), delays.data(), delays.size());
  EXPECT_EQ(values, (std::vector<UINT>{20, 20, 20}));
  const std::string loops = propertyValue(decoded.image(), PropertyTagLoopCount);
  ASSERT_EQ(loops.size(), sizeof(SHORT));
  EXPECT_EQ(loops, std::string(2, '\0')) << "loops forever";

  std::vector<std::vector<ARGB>> frame(frames);
  for (UINT i = 0; i < frames; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(GdipImageSelectActiveFrame(decoded.image(), &FrameDimensionTime, i), Ok);
    EXPECT_EQ(decoded.width(), 311u);
    EXPECT_EQ(decoded.height(), 168u);
    frame[i] = decoded.pixels();
    ASSERT_EQ(frame[i].size(), 311u * 168u);
    const auto magenta = std::count_if(frame[i].begin(), frame[i].end(), [](ARGB p) {
      return alphaOf(p) == 255 && redOf(p) >= 140 && blueOf(p) >= 90 && greenOf(p) <= 90;
    });
    EXPECT_GE(magenta, 1500) << "magenta lettering";
  }
  // The animation shows: every frame differs from the one before it.
  for (UINT i = 0; i < frames; ++i) {
    const auto& a = frame[i];
    const auto& b = frame[(i + 1) % frames];
    size_t changed = 0;
    for (size_t k = 0; k < a.size(); ++k) changed += a[k] != b[k];
    EXPECT_GE(changed, 500u) << "frames " << i << " and " << (i + 1) % frames;
  }
}

TEST_F(SkinPictures, ThemeIsAMidBlueGreenWithWaterDropsInItsUpperThird) {
  DecodedPicture decoded(skinPictureBytes(SkinPicture::Theme));
  const std::vector<ARGB> pixels = decoded.pixels();
  const UINT w = 1021, h = 770;
  ASSERT_EQ(pixels.size(), size_t{w} * h);
  std::vector<ARGB> grid;
  for (UINT y = 0; y < h; y += 10) {
    for (UINT x = 0; x < w; x += 10) grid.push_back(pixelAt(pixels, w, x, y));
  }
  const Rgb mean = averageColour(grid);
  EXPECT_LT(mean.r, mean.g);
  EXPECT_LT(mean.r, mean.b);
  for (double channel : {mean.g, mean.b}) {
    EXPECT_GE(channel, 100.0);
    EXPECT_LE(channel, 200.0);
  }
  // The drops' bright highlights lie in the upper third and nowhere below it.
  UINT upper = 0, lower = 0;
  for (UINT y = 0; y < h; ++y) {
    for (UINT x = 0; x < w; ++x) {
      const ARGB p = pixelAt(pixels, w, x, y);
      if (std::min({redOf(p), greenOf(p), blueOf(p)}) < 225) continue;
      (y < h / 3 ? upper : lower) += 1;
    }
  }
  EXPECT_GE(upper, 50u);
  EXPECT_EQ(lower, 0u);
}

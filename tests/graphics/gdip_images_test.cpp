// Images through the GDI+ layer: decoding from bytes, encoding, frames and their delays, and
// text in the skin's faces.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/pictures.h"
#include "skin/support/skin_test_support.h"

namespace {

// Puts the GDI+ image wrappers through round trips in memory: a small bitmap is set pixel by
// pixel, encoded as PNG bytes and decoded again, and only the banner case starts from a skin
// picture. The fixture calls ensureSkinModule before each case. Drawn results are read back with
// getPixel, exactly for plain colours and by counting near pixels for text, whose edges depend on
// the font and its smoothing. Where a case draws, an inner scope destroys the graphics before the
// canvas is read.
class GdipImagesTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
};

// A small picture in PNG: left half red, right half blue, fully opaque.
std::string twoColourPng() {
  GdipBitmap bitmap;
  bitmap.create(8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) bitmap.setPixel(x, y, x < 4 ? 0xFFFF0000 : 0xFF0000FF);
  }
  return bitmap.saveToBytes(kImageFormatPng);
}

// Counts the pixels of a bitmap whose colour is near `argb` (alpha ignored).
int pixelsNear(const GdipBitmap& bitmap, ARGB argb) {
  int count = 0;
  for (UINT y = 0; y < bitmap.height(); ++y) {
    for (UINT x = 0; x < bitmap.width(); ++x) {
      const ARGB p = bitmap.getPixel(static_cast<int>(x), static_cast<int>(y));
      // Pixels less than half opaque are skipped, so an untouched transparent canvas does not
      // count as black.
      if (((p >> 24) & 0xFF) < 128) continue;
      int worst = 0;
      // The shifts pick blue, green and red, and the worst of the three decides. Against black,
      // 0xFF303030 is off by 48 and counts, while 0xFF404040 is off by 64 and does not.
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) -
                               static_cast<int>((argb >> shift) & 0xFF));
        worst = std::max(worst, d);
      }
      if (worst < 60) ++count;
    }
  }
  return count;
}

}  // namespace

TEST_F(GdipImagesTest, AnImageDecodedFromBytesStillDrawsAfterTheCallersBytesAreFreed) {
  const std::string png = twoColourPng();
  ASSERT_GT(png.size(), 8u);
  // A PNG signature is eight bytes whose first is not a letter, so the name sits at offsets 1 to
  // 3.
  EXPECT_EQ(png.substr(1, 3), "PNG");

  GdipBitmap picture;
  {
    auto callerBytes = std::make_unique<char[]>(png.size());
    std::memcpy(callerBytes.get(), png.data(), png.size());
    ASSERT_TRUE(picture.loadFromBytes(std::string_view(callerBytes.get(), png.size())));
    // Freed memory often keeps its old content, so the bytes are zeroed first: a picture still
    // reading them would then draw wrongly instead of passing by luck.
    std::memset(callerBytes.get(), 0, png.size());
  }
  GdipBitmap canvas;
  canvas.create(16, 8);
  {
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.createFromImage(canvas));
    graphics.setInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    EXPECT_TRUE(graphics.drawImageRectRect(picture, 0, 0, 16, 8));
  }
  // The 8 x 4 picture is doubled without blending, so (2, 2) comes from about (1, 1) in the red
  // half and (13, 5) from about (6, 2) in the blue half. Both points lie well away from the colour
  // boundary at x = 8.
  EXPECT_EQ(canvas.getPixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(canvas.getPixel(13, 5), 0xFF0000FFu);
  EXPECT_EQ(picture.rawFormat(), kImageFormatPng);
  EXPECT_EQ(picture.width(), 8u);
}

TEST_F(GdipImagesTest, SavingToAFormatWithoutAnEncoderGivesNothing) {
  GdipBitmap bitmap;
  bitmap.create(4, 4);
  // GDI+ can decode icons but has no encoder for them; the next identifier is well formed but
  // matches no format.
  EXPECT_EQ(bitmap.saveToBytes(kImageFormatIcon), "");
  EXPECT_EQ(bitmap.saveToBytes("{00000000-1111-2222-3333-444444444444}"), "");
  // The image's own format is the default: a PNG saves as PNG again.
  GdipBitmap decoded;
  ASSERT_TRUE(decoded.loadFromBytes(twoColourPng()));
  const std::string again = decoded.saveToBytes();
  ASSERT_GT(again.size(), 8u);
  EXPECT_EQ(again.substr(1, 3), "PNG");
}

TEST_F(GdipImagesTest, FrameDelaysOfAnImageWithoutThemLeaveTheArrayAlone) {
  GdipBitmap picture;
  ASSERT_TRUE(picture.loadFromBytes(twoColourPng()));
  std::vector<int> delays{7, 7};
  // The sevens are markers: a call that cleared, resized or filled the array before failing would
  // change them.
  EXPECT_FALSE(picture.frameDelays(delays));
  EXPECT_EQ(delays, (std::vector<int>{7, 7}));
  EXPECT_EQ(picture.frameCount(), 1u);
}

TEST_F(GdipImagesTest, BytesThatAreNoPictureDecodeToNothingAndLeakNothing) {
  const long before = liveGdipObjects();
  {
    GdipImage image;
    EXPECT_FALSE(image.loadFromBytes("not a picture at all"));
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_EQ(image.width(), 0u);
  }
  // Read after the image is destroyed, so the count covers both the failed decode and the
  // destructor.
  EXPECT_EQ(liveGdipObjects(), before);
}

TEST_F(GdipImagesTest, TextInTheSkinsFaceAndInAnUnknownFaceIsDrawn) {
  for (const char* face : {"宋体", "NoSuchFamilyAnywhere"}) {
    SCOPED_TRACE(face);
    GdipBitmap canvas;
    canvas.create(80, 24);
    {
      GdipGraphics graphics;
      graphics.createFromImage(canvas);
      graphics.clear(0xFFFFFFFF);
      GdipFont font;
      // The second face is not an installed family, so create must succeed with a replacement.
      ASSERT_TRUE(font.create(face, 16, Gdiplus::FontStyleBold));
      GdipStringFormat format;
      format.create();
      GdipSolidBrush black;
      black.create(0xFF000000);
      EXPECT_TRUE(graphics.drawString("下载 MV", font, black, RectF(0, 0, 80, 24), format));
    }
    EXPECT_GT(pixelsNear(canvas, 0xFF000000), 20);
  }
}

TEST_F(GdipImagesTest, FamilyNamesComeBackInTheAnsiCodePage) {
  GdipFont font;
  ASSERT_TRUE(font.create("宋体", 12));
  const std::string name = font.family().name();
  // The replacement family's Chinese name, in code page 936, as the program's texts are.
  EXPECT_EQ(name, "文泉驿微米黑");
  EXPECT_EQ(ansiFromWide(wideFromAnsi("宋体 MV").c_str()), "宋体 MV");
}

TEST_F(GdipImagesTest, TheCreditBannerHasThreeFramesOfTwentyHundredths) {
  GdipImage banner;
  ASSERT_TRUE(banner.loadFromBytes(skinPictureBytes(SkinPicture::CreditBanner)));
  EXPECT_EQ(banner.frameCount(kFrameDimensionTime), 3u);
  std::vector<int> delays;
  ASSERT_TRUE(banner.frameDelays(delays));
  EXPECT_EQ(delays, (std::vector<int>{20, 20, 20}));
  // Frame indexes start at zero, so 2 is the last of the three.
  EXPECT_TRUE(banner.selectFrame(kFrameDimensionTime, 2));
  EXPECT_EQ(banner.width(), 311u);
  EXPECT_EQ(banner.height(), 168u);
}

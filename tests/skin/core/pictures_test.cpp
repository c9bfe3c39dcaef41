// The embedded skin pictures: each decodes with GDI+ from its bytes, as the painters decode it, to
// the size and format the painters rely on, glyphs on transparency, the check mark on the pure
// white its tint leaves out, and the banner with the frames its player shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "decoded_picture.h"
#include "skin/core/pictures.h"
#include "skin/frame/frame_geometry.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Decides which checks a picture gets. Glyph, Arrow and Icon must have an alpha format, and Glyph
// and Icon must also have four fully transparent corners. The other values keep a picture out of
// that test.
enum class Look { Photo, Glyph, Arrow, Icon, Banner, CheckMark };

// The tests pick the signature to expect by comparing the format pointer with the address of a
// GDI+ constant. A row must therefore point at the constant itself, as a copy of the GUID would
// fall through to the GIF branch.
struct PictureCase {
  SkinPicture picture;
  const char* name;
  const GUID* format;
  UINT width, height;
  Look look;
};

// Built on the first call and shared by the tests that loop over it. A picture missing from this
// table is not covered by those loops.
const std::vector<PictureCase>& allPictures() {
  static const std::vector<PictureCase> cases = {
      {SkinPicture::Theme, "Theme", &ImageFormatJPEG, 1021, 770, Look::Photo},
      // The caption glyphs fill their buttons' width.
      {SkinPicture::MinimizeGlyph, "MinimizeGlyph", &ImageFormatPNG, kCaptionButtonWidth,
       kCaptionButtonHeight, Look::Glyph},
      {SkinPicture::MaximizeGlyph, "MaximizeGlyph", &ImageFormatPNG, kCaptionButtonWidth,
       kCaptionButtonHeight, Look::Glyph},
      {SkinPicture::RestoreGlyph, "RestoreGlyph", &ImageFormatPNG, kCaptionButtonWidth,
       kCaptionButtonHeight, Look::Glyph},
      {SkinPicture::CloseGlyph, "CloseGlyph", &ImageFormatPNG, kCloseButtonWidth,
       kCaptionButtonHeight, Look::Glyph},
      {SkinPicture::MessageBoxCloseGlyph, "MessageBoxCloseGlyph", &ImageFormatPNG,
       kCloseButtonWidth, kCaptionButtonHeight, Look::Glyph},
      {SkinPicture::PageSingleIcon, "PageSingleIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::PageBatchIcon, "PageBatchIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::PageAboutIcon, "PageAboutIcon", &ImageFormatPNG, 256, 256, Look::Icon},
      {SkinPicture::CreditBanner, "CreditBanner", &ImageFormatGIF, 311, 168, Look::Banner},
      {SkinPicture::CheckMark, "CheckMark", &ImageFormatPNG, 13, 12, Look::CheckMark},
      {SkinPicture::ArrowUp, "ArrowUp", &ImageFormatPNG, 7, 4, Look::Arrow},
      {SkinPicture::ArrowDown, "ArrowDown", &ImageFormatPNG, 7, 4, Look::Arrow},
      {SkinPicture::ArrowLeft, "ArrowLeft", &ImageFormatPNG, 4, 7, Look::Arrow},
      {SkinPicture::ArrowRight, "ArrowRight", &ImageFormatPNG, 4, 7, Look::Arrow},
      {SkinPicture::SplitArrow, "SplitArrow", &ImageFormatPNG, 7, 5, Look::Arrow},
  };
  return cases;
}

// Rows follow one another without padding, so (2, 1) in a picture 13 wide is element 15. There is
// no bounds check; callers assert the vector's size first.
ARGB pixelAt(const std::vector<ARGB>& pixels, UINT width, UINT x, UINT y) {
  return pixels[static_cast<size_t>(y) * width + x];
}

// Property 0x5100 or 0x5101 of an image as its raw value bytes.
std::string propertyValue(GpImage* image, PROPID id) {
  // The reported size covers the PropertyItem header and the value behind it, so a single buffer
  // holds both. item->value points into that buffer, which is why the bytes are copied into the
  // returned string before the buffer goes. An empty result means the property is absent or could
  // not be read.
  UINT size = 0;
  if (GdipGetPropertyItemSize(image, id, &size) != Ok || size < sizeof(PropertyItem)) return {};
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, id, size, item) != Ok) return {};
  return std::string(static_cast<const char*>(item->value), item->length);
}

// GDI+ is started once for the whole suite and stopped after its last test. The decoded pictures
// are locals of the test bodies, so they are disposed while the session still runs.
class SkinPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = std::make_unique<GdiplusSession>(); }
  static void TearDownTestSuite() { session_.reset(); }
  // A fatal failure here keeps the test body from running, so no picture is decoded without GDI+.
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
    // Makes the substr calls below valid; on a view shorter than eight bytes, size() - 8 would
    // wrap round.
    ASSERT_GT(bytes.size(), 16u);
    // Each format's own first and last bytes: nothing was cut at an embedded NUL byte.
    if (c.format == &ImageFormatPNG) {
      // The explicit lengths matter, because the literal contains NUL bytes and would otherwise
      // end at the first one. The sixteen bytes are the 8-byte PNG signature, the header chunk's
      // length of 13 as four bytes, and its name.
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
    if (c.look != Look::Glyph && c.look != Look::Arrow && c.look != Look::Icon) continue;
    SCOPED_TRACE(c.name);
    DecodedPicture decoded(skinPictureBytes(c.picture));
    // Tests the alpha flag within the format value, so any pixel format that carries alpha passes.
    EXPECT_TRUE(decoded.pixelFormat() & PixelFormatAlpha);
    // An arrow's base reaches its corners.
    if (c.look == Look::Arrow) continue;
    const std::vector<ARGB> pixels = decoded.pixels();
    // A failed decode gives an empty vector, so this stops the test before the corner lookups
    // index into it.
    ASSERT_EQ(pixels.size(), size_t{c.width} * c.height);
    for (auto [x, y] :
         {std::pair{0u, 0u}, {c.width - 1, 0u}, {0u, c.height - 1}, {c.width - 1, c.height - 1}}) {
      EXPECT_EQ(alphaOf(pixelAt(pixels, c.width, x, y)), 0) << x << "," << y;
    }
  }
}

TEST_F(SkinPictures, CheckMarkIsDarkOnPureWhite) {
  DecodedPicture decoded(skinPictureBytes(SkinPicture::CheckMark));
  const std::vector<ARGB> pixels = decoded.pixels();
  // The same size as the CheckMark row in the table; the assertion below ties the decoded picture
  // to it.
  const UINT w = 13, h = 12;
  ASSERT_EQ(pixels.size(), size_t{w} * h);
  // The painter skips pure white and takes alpha from darkness, so white must be exact.
  for (auto [x, y] : {std::pair{0u, 0u}, {w - 1, 0u}, {0u, h - 1}, {w - 1, h - 1}}) {
    EXPECT_EQ(pixelAt(pixels, w, x, y), 0xFFFFFFFFu) << x << "," << y;
  }
  // Its dark pixels are what the tint makes opaque.
  UINT dark = 0;
  for (const ARGB p : pixels) {
    EXPECT_EQ(alphaOf(p), 255);
    // Darkness is the plain mean of the three channels: (90, 90, 90) gives 90 and counts, (200,
    // 60, 60) gives 106 and does not.
    if ((redOf(p) + greenOf(p) + blueOf(p)) / 3 < 96) ++dark;
  }
  EXPECT_GE(dark, 10u);
}

TEST_F(SkinPictures, CreditBannerLoopsThreeFullSizeFramesOf20Hundredths) {
  DecodedPicture decoded(skinPictureBytes(SkinPicture::CreditBanner));
  ASSERT_NE(decoded.bitmap(), nullptr);
  UINT frames = 0;
  // The frames of an animated GIF lie along the time dimension, so the count and the later frame
  // selection must both name it.
  ASSERT_EQ(GdipImageGetFrameCount(decoded.image(), &FrameDimensionTime, &frames), Ok);
  EXPECT_EQ(frames, 3u);

  const std::string delays = propertyValue(decoded.image(), PropertyTagFrameDelay);
  // The delay property holds one UINT per frame in hundredths of a second, so three frames make 12
  // bytes and a value of 20 means 200 ms.
  ASSERT_EQ(delays.size(), 3 * sizeof(UINT));
  std::vector<UINT> values(3);
  // Copied instead of cast, because the string's bytes need not be aligned for UINT.
  std::memcpy(values.data(), delays.data(), delays.size());
  EXPECT_EQ(values, (std::vector<UINT>{20, 20, 20}));
  const std::string loops = propertyValue(decoded.image(), PropertyTagLoopCount);
  ASSERT_EQ(loops.size(), sizeof(SHORT));
  EXPECT_EQ(loops, std::string(2, '\0')) << "loops forever";

  std::vector<std::vector<ARGB>> frame(frames);
  for (UINT i = 0; i < frames; ++i) {
    SCOPED_TRACE(i);
    // The selection stays in force on the bitmap, so the size getters and pixels() below read
    // frame i.
    ASSERT_EQ(GdipImageSelectActiveFrame(decoded.image(), &FrameDimensionTime, i), Ok);
    EXPECT_EQ(decoded.width(), 311u);
    EXPECT_EQ(decoded.height(), 168u);
    frame[i] = decoded.pixels();
    ASSERT_EQ(frame[i].size(), 311u * 168u);
  }
  // The animation shows: every frame differs from the one before it.
  for (UINT i = 0; i < frames; ++i) {
    const auto& a = frame[i];
    // The modulo pairs the last frame with the first, so 0-1, 1-2 and 2-0 are compared and the
    // step where the loop restarts has to be visible too.
    const auto& b = frame[(i + 1) % frames];
    size_t changed = 0;
    for (size_t k = 0; k < a.size(); ++k) changed += a[k] != b[k];
    // 500 is just under one percent of the 52,248 pixels in a frame, enough to rule out a few
    // stray differences. Indexing b by a's length is sound because both sizes were asserted above.
    EXPECT_GE(changed, 500u) << "frames " << i << " and " << (i + 1) % frames;
  }
}

// The theme prepared on a thread of its own: what it makes is what the GUI thread would paint, it
// is found where the render looks, and without the thread (or at another scale) the render paints
// the layer itself as before.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "skin/core/backgrounds.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"
#include "skin/core/pictures.h"
#include "skin/core/picture_average.h"
#include "skin/core/picture_placement.h"
#include "skin/core/theme_ahead.h"
#include "skin/core/theme_layer.h"
#include "skin/support/skin_test_support.h"
#include "text/thread_start.h"

namespace {

constexpr int kWidth = 230, kHeight = 287;
constexpr int kKind = kThemeLayerOutlinedFrame;

// The theme stretched over the layer, with a one-pixel frame at the skin's scale: what a frame's
// layer painter does, on any thread.
void paintTestLayer(HDC layer, int width, int height, const ThemeLook& look) {
  DcSurface surface(layer);
  GdipGraphics& graphics = surface.graphics();
  graphics.clear(0xFF000000 | look.colour);
  if (look.picture)
    placePicture(graphics, *look.picture, kPictureStretched, RECT{0, 0, width, height});
  const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  GdiFlush();
  const RECT edge{0, 0, width, scaled(1)};
  FillRect(layer, &edge, brush);
  DeleteObject(brush);
}

// The pixels of a layer copied out of the kept ones (or painted by `paint` when none is kept).
std::vector<std::uint32_t> copiedLayer(const ThemeLayerFor& theme, bool& paintedHere) {
  BufferDc target;
  target.select(createDib32(kWidth, kHeight));
  paintedHere = false;
  const bool copied = copyThemeLayer(target.dc(), theme, kKind, kWidth, kHeight, [&](HDC layer) {
    paintedHere = true;
    paintTestLayer(
        layer, kWidth, kHeight,
        ThemeLook{
            .colour = theme.colour, .picture = decodedPicture(theme.picture), .mode = theme.mode});
  });
  EXPECT_TRUE(copied);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  DIBSECTION section{};
  GetObjectA(target.bitmap(), sizeof section, &section);
  GdiFlush();
  std::memcpy(pixels.data(), section.dsBm.bmBits, pixels.size() * sizeof(std::uint32_t));
  return pixels;
}

class ThemeAheadTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    forgetThemeLayers();
    forgetDecodedPictures();
    setSkinDpi(kBaseDpi);
  }
  void TearDown() override {
    dropThemeAhead();
    forgetThemeLayers();
    forgetDecodedPictures();
    setSkinDpi(kBaseDpi);
  }
  static ThemeAhead ahead(std::optional<COLORREF> average = std::nullopt) {
    return ThemeAhead{.pictureBytes = skinPicture(SkinPicture::Theme),
                      .mode = kPictureStretched,
                      .layerKind = kKind,
                      .width = kWidth,
                      .height = kHeight,
                      .paint = paintTestLayer,
                      .average = average,
                      .pictures = {skinPicture(SkinPicture::CloseGlyph)}};
  }
  const ByteSet theme = skinPicture(SkinPicture::Theme);
};

}  // namespace

TEST_F(ThemeAheadTest, ThePreparedLayerIsFoundAndShowsWhatThisThreadWouldPaint) {
  startThemeAhead(ahead());
  ASSERT_TRUE(themeAheadPending());
  EXPECT_FALSE(takeThemeAheadAverage(skinPicture(SkinPicture::CloseGlyph))) << "other bytes";
  const auto average = takeThemeAheadAverage(theme);
  ASSERT_TRUE(average);
  // The sampled average of this blue-green theme, not black.
  EXPECT_GT(GetGValue(*average) + GetBValue(*average), 60);
  takeThemeAhead();
  EXPECT_FALSE(themeAheadPending());

  const ThemeLayerFor look{.colour = *average, .mode = kPictureStretched, .picture = theme};
  bool paintedHere = true;
  const auto prepared = copiedLayer(look, paintedHere);
  EXPECT_FALSE(paintedHere) << "the prepared layer was not found";

  forgetThemeLayers();
  const auto fresh = copiedLayer(look, paintedHere);
  EXPECT_TRUE(paintedHere);
  EXPECT_EQ(prepared, fresh);
  // The decodes were kept: the theme's size and the glyph's, as the pictures give them.
  const GdipBitmap* decoded = decodedPicture(theme);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 1021u);
  const GdipBitmap* glyph = decodedPicture(SkinPicture::CloseGlyph);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->width(), 38u);
}

TEST_F(ThemeAheadTest, AKnownAverageIsKeptAndTheLayerIsMadeForIt) {
  startThemeAhead(ahead(RGB(1, 2, 3)));
  EXPECT_EQ(takeThemeAheadAverage(theme), RGB(1, 2, 3));
  takeThemeAhead();
  bool paintedHere = true;
  (void)copiedLayer({.colour = RGB(1, 2, 3), .mode = kPictureStretched, .picture = theme},
                    paintedHere);
  EXPECT_FALSE(paintedHere);
}

// Without its thread, or taken at another scale than it was painted at, the render paints the
// layer itself: the same pixels either way.
TEST_F(ThemeAheadTest, WithoutTheThreadOrAtAnotherScaleTheLayerIsPaintedHere) {
  const COLORREF colour = sampledAverageColour(decodedPicture(theme));
  const ThemeLayerFor look{.colour = colour, .mode = kPictureStretched, .picture = theme};
  bool paintedHere = false;
  const auto reference = copiedLayer(look, paintedHere);
  forgetThemeLayers();

  refuseThreadStartsForTest(ThreadRole::themeAhead, 1);
  startThemeAhead(ahead(colour));
  EXPECT_FALSE(themeAheadPending());
  EXPECT_FALSE(takeThemeAheadAverage(theme));
  takeThemeAhead();
  EXPECT_EQ(copiedLayer(look, paintedHere), reference);
  EXPECT_TRUE(paintedHere);
  forgetThemeLayers();

  startThemeAhead(ahead(colour));
  ASSERT_TRUE(themeAheadPending());
  setSkinDpi(144);
  takeThemeAhead();
  setSkinDpi(kBaseDpi);
  EXPECT_FALSE(themeAheadPending());
  EXPECT_EQ(copiedLayer(look, paintedHere), reference);
  EXPECT_TRUE(paintedHere) << "a layer painted at 96 dpi was kept for 144";
}

// A preparation nobody takes is waited for and dropped, by the next start or before GDI+ ends.
TEST_F(ThemeAheadTest, AnUntakenPreparationIsDropped) {
  startThemeAhead(ahead(RGB(1, 2, 3)));
  startThemeAhead(ahead(RGB(1, 2, 3)));
  ASSERT_TRUE(themeAheadPending());
  dropThemeAhead();
  EXPECT_FALSE(themeAheadPending());
  bool paintedHere = false;
  (void)copiedLayer({.colour = RGB(1, 2, 3), .mode = kPictureStretched, .picture = theme},
                    paintedHere);
  EXPECT_TRUE(paintedHere);
}

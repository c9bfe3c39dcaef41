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

// The pixels of a 32-bit DIB of kWidth × height, in memory order (bottom-up).
std::vector<std::uint32_t> dibPixels(HBITMAP bitmap, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height);
  DIBSECTION section{};
  GetObjectA(bitmap, sizeof section, &section);
  GdiFlush();
  std::memcpy(pixels.data(), section.dsBm.bmBits, pixels.size() * sizeof(std::uint32_t));
  return pixels;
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
  return dibPixels(target.bitmap(), kHeight);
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

// A title offered to the preparation is drawn there over the top rows of its layer, and the first
// render that looks for it under its key and size takes it, once.
TEST_F(ThemeAheadTest, AnOfferedTitleIsDrawnOverTheLayerOnThePreparationsThread) {
  constexpr int kBand = 20;
  const RECT mark{3, 4, 13, 9};
  startThemeAhead(ahead(RGB(1, 2, 3)));
  DWORD paintedOn = 0;
  offerTitleAhead(TitleAhead{.key = "title",
                             .width = kWidth,
                             .bandHeight = kBand,
                             .paint = [&paintedOn, mark](HDC band, int, int) {
                               paintedOn = GetCurrentThreadId();
                               const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
                               FillRect(band, &mark, blue);
                               DeleteObject(blue);
                             }});
  takeThemeAhead();
  std::optional<TitleBandAhead> band = takeTitleAhead("title", kWidth, kBand);
  ASSERT_TRUE(band);
  EXPECT_NE(paintedOn, 0u);
  EXPECT_NE(paintedOn, GetCurrentThreadId());
  EXPECT_FALSE(takeTitleAhead("title", kWidth, kBand)) << "taken once";

  bool paintedHere = true;
  const auto layer = copiedLayer(
      {.colour = RGB(1, 2, 3), .mode = kPictureStretched, .picture = theme}, paintedHere);
  ASSERT_FALSE(paintedHere);
  // The DIBs are bottom-up: row y from the top is row height - 1 - y in memory.
  const auto pixelAt = [](const std::vector<std::uint32_t>& pixels, int height, int x, int y) {
    return pixels[static_cast<std::size_t>(height - 1 - y) * kWidth + x];
  };
  const auto background = dibPixels(band->background.bitmap(), kBand);
  const auto result = dibPixels(band->result.bitmap(), kBand);
  for (int y = 0; y < kBand; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t under = pixelAt(background, kBand, x, y);
      ASSERT_EQ(under, pixelAt(layer, kHeight, x, y))
          << "not the layer's top rows at " << x << "," << y;
      const POINT point{x, y};
      if (PtInRect(&mark, point)) {
        ASSERT_EQ(pixelAt(result, kBand, x, y) & 0xFFFFFF, 0x0000FFu) << x << "," << y;
      } else {
        ASSERT_EQ(pixelAt(result, kBand, x, y), under) << x << "," << y;
      }
    }
  }
}

// A band is only taken for the title, width and height it was drawn for; a title the layer
// cannot hold, or one offered when there is no preparation or after the take, makes none.
TEST_F(ThemeAheadTest, ATitleBandIsOnlyTakenForWhatItWasDrawnFor) {
  const auto title = [](int width, int bandHeight) {
    return TitleAhead{
        .key = "title", .width = width, .bandHeight = bandHeight, .paint = [](HDC, int, int) {}};
  };
  struct Case {
    const char* what;
    TitleAhead offered;
    const char* key;
    int width, height;
  };
  const Case cases[] = {
      {"another title", title(kWidth, 20), "other", kWidth, 20},
      {"another width", title(kWidth, 20), "title", kWidth - 1, 20},
      {"another height", title(kWidth, 20), "title", kWidth, 21},
      {"a title wider than the layer", title(kWidth + 1, 20), "title", kWidth + 1, 20},
      {"a band taller than the layer", title(kWidth, kHeight + 1), "title", kWidth, kHeight + 1},
  };
  for (const Case& c : cases) {
    startThemeAhead(ahead(RGB(1, 2, 3)));
    offerTitleAhead(c.offered);
    takeThemeAhead();
    EXPECT_FALSE(takeTitleAhead(c.key, c.width, c.height)) << c.what;
  }

  offerTitleAhead(title(kWidth, 20));
  EXPECT_FALSE(takeTitleAhead("title", kWidth, 20)) << "offered with no preparation";
  startThemeAhead(ahead(RGB(1, 2, 3)));
  takeThemeAhead();
  offerTitleAhead(title(kWidth, 20));
  EXPECT_FALSE(takeTitleAhead("title", kWidth, 20)) << "offered after the take";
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

// The rendered frame, read back from the back buffer and from the screen: the stretched theme,
// the two outlines, the icon and the glowing title, the caption buttons (restore glyph while
// maximized), and the skin's accounting after renders.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "frame_fixture.h"
#include "graphics/gdip_image.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/kept_image.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_state.h"
#include "skin/core/theme_layer.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_render.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

constexpr int kWidth = 461, kHeight = 574;

class FrameRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    useMainWindowTheme();
    theme.loadFromBytes(skinPictureBytes(SkinPicture::Theme));
    ASSERT_GT(theme.width(), 0u);
  }
  // The theme's pixel that lands at client (x, y) when the picture is stretched, or laid at
  // natural size at the origin.
  COLORREF stretchedTheme(int x, int y) const {
    return themeAt(x * static_cast<int>(theme.width()) / kWidth,
                   y * static_cast<int>(theme.height()) / kHeight);
  }
  COLORREF themeAt(int x, int y) const { return colourFromArgbPixel(theme.getPixel(x, y)); }
  static COLORREF colourFromArgbPixel(ARGB argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  }
  GdipBitmap theme;
};

int brightness(COLORREF c) { return red(c) + green(c) + blue(c); }

bool nearWhite(COLORREF c) { return red(c) > 215 && green(c) > 215 && blue(c) > 215; }

// Pixels of the area (x, y, w, h) for which the condition holds.
template <typename Condition>
int countPixels(int x, int y, int w, int h, Condition condition) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += condition(i, j) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(FrameRenderTest, TheThemeIsStretchedOverTheWholeClientArea) {
  SkinnedFrame frame;
  ASSERT_NE(frame.record(), nullptr);
  ASSERT_NE(frame.record()->backBuffer.dc(), nullptr) << "rendered when first shown";
  const POINT points[] = {{230, 300}, {60, 520}, {420, 540}, {400, 250}, {150, 420}};
  for (POINT p : points) {
    const COLORREF expected = stretchedTheme(p.x, p.y);
    // The places are chosen where the picture laid at its natural size would look different.
    ASSERT_GT(colourDistance(themeAt(p.x, p.y), expected), 12) << p.x << "," << p.y;
    EXPECT_LE(colourDistance(frame.backPixel(p.x, p.y), expected), 8) << p.x << "," << p.y;
  }
}

TEST_F(FrameRenderTest, BothOutlinesRunAlongTheEdges) {
  SkinnedFrame frame;
  for (int y : {100, 300, 500}) {
    const COLORREF theme = frame.backPixel(6, y);
    // Outer: black at alpha 180, two pixels wide, on the edge; inner: white at alpha 180 inside.
    EXPECT_LT(brightness(frame.backPixel(0, y)), brightness(theme) / 2) << y;
    EXPECT_GT(brightness(frame.backPixel(1, y)), brightness(theme) + 120) << y;
    EXPECT_LT(brightness(frame.backPixel(kWidth - 1, y)),
              brightness(frame.backPixel(kWidth - 6, y)) / 2)
        << y;
    EXPECT_GT(brightness(frame.backPixel(kWidth - 2, y)),
              brightness(frame.backPixel(kWidth - 6, y)) + 120)
        << y;
  }
  for (int x : {100, 250}) {
    EXPECT_LT(brightness(frame.backPixel(x, kHeight - 1)),
              brightness(frame.backPixel(x, kHeight - 6)) / 2)
        << x;
    EXPECT_GT(brightness(frame.backPixel(x, 1)), brightness(frame.backPixel(x, 6)) + 100) << x;
  }
}

TEST_F(FrameRenderTest, IconAndTitleWithItsGlowAreDrawnOverTheCaption) {
  SkinnedFrame frame({.title = "Qorvandu 标题"});
  ASSERT_TRUE(
      setTitleStyle(frame.window(), {.colour = 0xFFFFFF, .glowColour = 0xFF0000, .glow = true}));
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The icon covers its 17 x 17 box at (9, 4).
  const int iconPixels = countPixels(9, 4, 17, 17, [&](int x, int y) {
    return colourDistance(frame.backPixel(x, y), frame.snapshotPixel(x, y)) > 40;
  });
  EXPECT_GT(iconPixels, 60);
  // White letters, and a blue glow around them, from x 29 on.
  const int white = countPixels(29, 6, 140, 19, [&](int x, int y) {
    return nearWhite(frame.backPixel(x, y)) && !nearWhite(frame.snapshotPixel(x, y));
  });
  const int blueGlow = countPixels(29, 4, 140, 21, [&](int x, int y) {
    const COLORREF now = frame.backPixel(x, y), before = frame.snapshotPixel(x, y);
    return blue(now) >= blue(before) && red(now) + 25 < red(before) && !nearWhite(now);
  });
  EXPECT_GT(white, 40);
  EXPECT_GT(blueGlow, 40);
  // The caption between the end of this short title and the strip is left as it was.
  const SkinWindowRecord* record = frame.record();
  EXPECT_EQ(
      countPixels(220, 4, record->stripX - 3 - 220, 18,
                  [&](int x, int y) { return frame.backPixel(x, y) != frame.snapshotPixel(x, y); }),
      0);
}

TEST_F(FrameRenderTest, TheTitleFollowsTheWindowText) {
  SkinnedFrame frame({.title = "A"});
  const auto titlePixels = [&] {
    return countPixels(29, 6, 200, 19, [&](int x, int y) {
      return colourDistance(frame.backPixel(x, y), frame.snapshotPixel(x, y)) > 60;
    });
  };
  const int shortTitle = titlePixels();
  SetWindowTextA(frame.window(), "A much longer title 更长的标题");
  const int longTitle = titlePixels();
  EXPECT_GT(longTitle, shortTitle + 100);
  // Halo text instead of glow, and plain text: the title is still there.
  for (LONG glow : {0x00FF00L, -1L}) {
    ASSERT_TRUE(setTitleStyle(frame.window(), {.glowColour = glow, .glow = false}));
    EXPECT_GT(titlePixels(), shortTitle + 100) << glow;
  }
}

TEST_F(FrameRenderTest, CaptionButtonsShowTheirGlyphs) {
  SkinnedFrame frame;
  const SkinWindowRecord* record = frame.record();
  for (int b = 1; b <= record->buttonCount; ++b) {
    const RECT r = captionButtonBounds(*record, b);
    const int glyph = countPixels(r.left, r.top, r.right, r.bottom, [&](int x, int y) {
      return nearWhite(frame.backPixel(x, y)) && !nearWhite(frame.snapshotPixel(x, y));
    });
    EXPECT_GT(glyph, 12) << b;
  }
}

TEST_F(FrameRenderTest, TheMaximizeButtonShowsTheRestoreGlyphWhileMaximized) {
  SkinnedFrame frame;
  SkinWindowRecord* record = frame.record();
  const RECT r = captionButtonBounds(*record, 2);
  ASSERT_EQ(record->captionButtons[1].kind, kCaptionMaximize);
  const auto buttonPixels = [&] {
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.top + r.bottom; ++y)
      for (int x = r.left; x < r.left + r.right; ++x) pixels.push_back(frame.backPixel(x, y));
    return pixels;
  };
  GdipBitmap maximizeGlyph, restoreGlyph;
  maximizeGlyph.loadFromBytes(skinPictureBytes(SkinPicture::MaximizeGlyph));
  restoreGlyph.loadFromBytes(skinPictureBytes(SkinPicture::RestoreGlyph));
  const auto opaque = [](const GdipBitmap& glyph, int x, int y) {
    const ARGB p = glyph.getPixel(x, y);
    return (p >> 24) > 160 && (p & 0xFF) > 160;
  };
  const auto clear = [](const GdipBitmap& glyph, int x, int y) {
    return (glyph.getPixel(x, y) >> 24) <= 90;
  };

  const std::vector<COLORREF> normal = buttonPixels();
  record->maximized = true;
  renderFrame(frame.index(), nullptr, false);
  const std::vector<COLORREF> maximized = buttonPixels();
  int restoreOnly = 0, maximizeOnly = 0, restoreBrighter = 0, maximizeBrighter = 0;
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * r.right + x;
      if (opaque(restoreGlyph, x, y) && clear(maximizeGlyph, x, y)) {
        ++restoreOnly;
        restoreBrighter += brightness(maximized[i]) > brightness(normal[i]) + 40;
      }
      if (opaque(maximizeGlyph, x, y) && clear(restoreGlyph, x, y)) {
        ++maximizeOnly;
        maximizeBrighter += brightness(normal[i]) > brightness(maximized[i]) + 40;
      }
    }
  }
  ASSERT_GE(restoreOnly, 5);
  ASSERT_GE(maximizeOnly, 4);
  EXPECT_EQ(restoreBrighter, restoreOnly);
  EXPECT_EQ(maximizeBrighter, maximizeOnly);
  // The hit rectangle stays where it was.
  EXPECT_EQ(captionButtonBounds(*record, 2).left, r.left);
}

TEST_F(FrameRenderTest, TheScreenShowsTheBackBuffer) {
  SkinnedFrame frame({.x = 780, .y = 400, .topmost = true});
  ASSERT_TRUE(testsupport::waitUntil([&] { return !frame.record()->needsRender; }, 2000));
  RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const POINT points[] = {{1, 300},  {0, 300},  {15, 12},  {40, 12},   {230, 300},
                          {380, 10}, {410, 10}, {440, 10}, {100, 560}, {kWidth - 1, 200}};
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return frame.screenPixel(230, 300) == frame.backPixel(230, 300); }, 2000));
  for (POINT p : points)
    EXPECT_EQ(frame.screenPixel(p.x, p.y), frame.backPixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(FrameRenderTest, RendersComeBackToTheSkinsAccounting) {
  SkinnedFrame frame;
  renderFrame(frame.index(), nullptr, true);
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 5; ++i) {
    renderFrame(frame.index(), nullptr, i % 2 == 0);
    paintTitle(frame.index(), nullptr, false, "标题");
    for (int b = 1; b <= 3; ++b)
      paintCaptionButton(frame.index(), b, {.pressed = i % 2 == 1, .alpha = 120});
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

namespace {

// The back buffer's pixels, row by row as the DIB section holds them.
std::vector<BYTE> backBufferBytes(const SkinWindowRecord& record) {
  GdiFlush();
  DIBSECTION section{};
  if (GetObjectA(record.backBuffer.bitmap(), sizeof section, &section) != sizeof section ||
      !section.dsBm.bmBits)
    return {};
  const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
  return {bits, bits + static_cast<std::size_t>(section.dsBm.bmWidthBytes) *
                           static_cast<std::size_t>(std::abs(section.dsBmih.biHeight))};
}

}  // namespace

// A render takes the theme layer with its outlines, the decoded glyphs and the caption band with
// icon and title from what it kept; after each change it must still equal a render that starts
// from nothing kept.
TEST_F(FrameRenderTest, ARenderFromKeptImagesEqualsAFreshRender) {
  SkinnedFrame frame({.title = "Qorvandu 标题"});
  const int index = frame.index();
  const auto freshRender = [&] {
    frame.record()->keptTitle = KeptImage();
    forgetThemeLayers();
    forgetDecodedPictures();
    renderFrame(index, nullptr, false);
    return backBufferBytes(*frame.record());
  };
  const HWND window = frame.window();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"nothing", [] {}},
      {"window text", [window] { SetWindowTextA(window, "另一个标题 B"); }},
      {"title glow",
       [window] {
         ASSERT_TRUE(
             setTitleStyle(window, {.colour = 0xFFFFFF, .glowColour = 0xFF0000, .glow = true}));
       }},
      {"title halo",
       [window] { ASSERT_TRUE(setTitleStyle(window, {.glowColour = 0x00FF00, .glow = false})); }},
      {"size",
       [window] {
         SetWindowPos(window, nullptr, 0, 0, kWidth + 40, kHeight + 20,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"theme colour",
       [] {
         setSkinTheme(
             {.pictureBytes = skinPicture(SkinPicture::Theme), .backColour = RGB(200, 40, 40)});
       }},
      {"maximized", [&frame] { frame.record()->maximized = true; }},
  };
  for (const auto& step : changes) {
    SCOPED_TRACE(step.what);
    renderFrame(index, nullptr, false);  // keeps what the state before shows
    step.change();
    renderFrame(index, nullptr, false);
    renderFrame(index, nullptr, false);
    const std::vector<BYTE> kept = backBufferBytes(*frame.record());
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept == freshRender());
  }
}

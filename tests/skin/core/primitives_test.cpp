// The drawing primitives on real bitmaps: colours, shapes, memory DCs, text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "skin/core/colours.h"
#include "skin/core/memory_dc.h"
#include "skin/core/picture_placement.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_text.h"
#include "skin/support/skin_test_support.h"

namespace {

class PrimitivesTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
};

// Filled pixels of a shape of corner size r over a 200 x 200 square, as a string of 0 and 1.
std::string roundRectMask(REAL r) {
  // Leaves a margin of two pixels on each side of the 200 x 200 square, which is drawn from (2,
  // 2).
  GdipBitmap canvas;
  canvas.create(204, 204);
  {
    // Destroyed at the end of this block, so drawing is over before the pixels are read.
    GdipGraphics graphics;
    graphics.createFromImage(canvas);
    GdipPath path;
    path.create();
    addRoundRect(path, 2, 2, 200, 200, r);
    GdipSolidBrush black;
    black.create(0xFF000000);
    graphics.fillPath(black, path);
  }
  std::string mask;
  // Samples every third pixel, 0 to 201, which gives 68 samples per row and 68 rows. Sample
  // (column, row) is at row * 68 + column and stands for pixel (3 * column, 3 * row); the indices
  // in the corner test rely on this.
  for (int y = 0; y < 204; y += 3) {
    // The alpha threshold turns antialiased edge pixels into a plain 0 or 1, so two masks can be
    // compared as strings.
    for (int x = 0; x < 204; x += 3) mask += (canvas.getPixel(x, y) >> 24) > 128 ? '1' : '0';
  }
  return mask;
}

int opaquePixels(const GdipBitmap& canvas) {
  int count = 0;
  for (UINT y = 0; y < canvas.height(); ++y) {
    for (UINT x = 0; x < canvas.width(); ++x) {
      if ((canvas.getPixel(static_cast<int>(x), static_cast<int>(y)) >> 24) > 128) ++count;
    }
  }
  return count;
}

}  // namespace

TEST_F(PrimitivesTest, ColourConversions) {
  // A COLORREF keeps blue in the high byte and ARGB keeps red there, so the outer bytes swap:
  // 0xDDCA22 is red 22, green CA, blue DD. Without an alpha argument the result is opaque; 180
  // appears as B4 in the top byte.
  EXPECT_EQ(argbFromColour(0xDDCA22), 0xFF22CADDu);
  EXPECT_EQ(argbFromColour(0xDDCA22, 180), 0xB422CADDu);
  BYTE alpha = 0;
  EXPECT_EQ(colourFromArgb(0xB422CADD, &alpha), 0xDDCA22u);
  EXPECT_EQ(alpha, 180);
  EXPECT_EQ(colourFromArgb(argbFromColour(0x0000FF, 7), &alpha), 0x0000FFu);
  EXPECT_EQ(alpha, 7);
}

TEST_F(PrimitivesTest, RoundRectCornersAreClampedToOneAndAHundred) {
  EXPECT_EQ(roundRectMask(0), roundRectMask(1));
  EXPECT_EQ(roundRectMask(500), roundRectMask(100));
  EXPECT_NE(roundRectMask(100), roundRectMask(50));
  // A large corner leaves the square's corner empty and its middle filled.
  const std::string big = roundRectMask(100);
  // Sample (1, 1) is pixel (3, 3), inside the square's bounds but outside its rounded corner.
  EXPECT_EQ(big[1 * 68 + 1], '0');
  // Sample (34, 34) is pixel (102, 102), the centre of the square.
  EXPECT_EQ(big[34 * 68 + 34], '1');
}

TEST_F(PrimitivesTest, TopShapesAreOpenAtTheBottom) {
  // Each shape stroked over 10,10 .. 90,50 with corners of 24: the corners it rounds leave their
  // very corner bare, the square ones are inked, and no line closes the bottom.
  struct Case {
    const char* name;
    // The arguments are left, top, width, height and corner size, so the call below with 80 and 40
    // reaches right to 90 and down to 50.
    void (*shape)(GdipPath&, REAL, REAL, REAL, REAL, REAL);
    bool topLeftRound;
  };
  for (const Case& c : {Case{"top round", addTopRoundShape, true},
                        Case{"top-right round", addTopRightRoundShape, false}}) {
    SCOPED_TRACE(c.name);
    GdipPath path;
    path.create();
    c.shape(path, 10, 10, 80, 40, 24);
    // These are the bounds of the outline without a pen width, so they should equal the rectangle
    // passed in; the tolerance absorbs float rounding in the curves.
    const RectF bounds = path.worldBounds();
    EXPECT_NEAR(bounds.X, 10, 0.01);
    EXPECT_NEAR(bounds.Y, 10, 0.01);
    EXPECT_NEAR(bounds.Width, 80, 0.01);
    EXPECT_NEAR(bounds.Height, 40, 0.01);

    GdipBitmap canvas;
    canvas.create(100, 60);
    {
      GdipGraphics graphics;
      graphics.createFromImage(canvas);
      GdipPen pen;
      pen.create(0xFF000000, 1);
      graphics.drawPath(pen, path);
    }
    const auto inked = [&](int x, int y) { return (canvas.getPixel(x, y) >> 24) > 128; };
    // Looks at the 3 x 3 pixels around a point, so a one-pixel stroke may be rasterised to either
    // side of its coordinate without failing the test.
    const auto inkedNear = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (inked(x + dx, y + dy)) return true;
      return false;
    };
    EXPECT_TRUE(inkedNear(50, 10)) << "the top edge";
    EXPECT_TRUE(inkedNear(10, 40)) << "the left side";
    EXPECT_TRUE(inkedNear(90, 40)) << "the right side";
    // The window here spans x 88 to 90 and y 10 to 12, which includes the exact corner (90, 10). A
    // square corner would put ink in it; both shapes round this one.
    EXPECT_FALSE(inkedNear(89, 11)) << "the top-right corner is round";
    EXPECT_EQ(inkedNear(11, 11), !c.topLeftRound) << "the top-left corner";
    // Starts and stops four pixels short of the sides at 10 and 90, so their strokes are not taken
    // for a bottom line.
    for (int x = 14; x <= 86; ++x) EXPECT_FALSE(inked(x, 50)) << "the bottom is open at x " << x;
  }
}

TEST_F(PrimitivesTest, CreateDib32MakesA32BitBottomUpSection) {
  const HBITMAP bitmap = createDib32(37, 11);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a DIB section. For an ordinary bitmap it returns
  // the smaller BITMAP size, so the returned length proves the kind of bitmap.
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 37);
  EXPECT_EQ(section.dsBm.bmHeight, 11);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(section.dsBmih.biHeight, 11);  // positive: bottom-up
  EXPECT_NE(section.dsBm.bmBits, nullptr);
  DeleteObject(bitmap);
  EXPECT_EQ(createDib32(0, 10), nullptr);
  EXPECT_EQ(createDib32(10, 0), nullptr);
}

TEST_F(PrimitivesTest, AMemoryDcIsReleasedOnceAndUnknownDcsAreLeftAlone) {
  // Counts are compared with this starting value, so DCs registered elsewhere do not disturb the
  // test.
  const int before = registeredMemoryDcs();
  const HDC dc = createRegisteredDc(20, 20);
  ASSERT_NE(dc, nullptr);
  // Fetched while the DC is alive, because the bitmap cannot be asked for once the DC is released.
  // GetObjectType returns 0 for a handle that no longer names an object.
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  EXPECT_EQ(registeredMemoryDcs(), before + 1);
  EXPECT_TRUE(releaseMemoryDc(dc));
  EXPECT_EQ(registeredMemoryDcs(), before);
  EXPECT_EQ(GetObjectType(bitmap), 0u);  // the bitmap is gone with it
  // The handle has left the registry, so a repeated release is refused instead of deleting
  // something twice.
  EXPECT_FALSE(releaseMemoryDc(dc));
  EXPECT_FALSE(releaseMemoryDc(nullptr));
  // Made without createRegisteredDc, so releaseMemoryDc must refuse it and leave it usable. The
  // test still owns it and deletes it itself.
  const HDC foreign = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(releaseMemoryDc(foreign));
  EXPECT_EQ(GetObjectType(foreign), static_cast<DWORD>(OBJ_MEMDC));
  DeleteDC(foreign);
}

TEST_F(PrimitivesTest, GlowTextLaysTheGlowColourBesideTheTextColour) {
  GdipBitmap canvas;
  canvas.create(120, 30);
  // Taken after the canvas exists and compared once the graphics object is gone, so a difference
  // points to something left over from the drawing.
  const SkinAccounting before = SkinAccounting::now();
  {
    GdipGraphics graphics;
    graphics.createFromImage(canvas);
    // An opaque black ground lets the colour channels be judged without looking at alpha.
    graphics.clear(0xFF000000);
    // The two colours are COLORREF values, so 0xFF0000 is blue. The pixels read back below are
    // ARGB, with red in bits 16 to 23.
    drawGlowText(graphics, "下载 MV", RectF(4, 4, 110, 24), 0xFFFFFF, 0xFF0000);
  }
  int white = 0, blueGlow = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const ARGB p = canvas.getPixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 200 && g > 200 && b > 200) ++white;
      // Blue must lead both other channels by more than 40. A glow pixel (10, 10, 90) counts,
      // while white and grey text edges, whose channels are about equal, do not.
      if (b > 60 && b > r + 40 && b > g + 40) ++blueGlow;
    }
  }
  EXPECT_GT(white, 15);
  EXPECT_GT(blueGlow, white);  // the glow spreads around the strokes
  EXPECT_EQ(SkinAccounting::now(), before);
}

TEST_F(PrimitivesTest, HaloTextSurroundsTheTextWithTheHaloColour) {
  GdipBitmap canvas;
  canvas.create(120, 30);
  {
    GdipGraphics graphics;
    graphics.createFromImage(canvas);
    // As a COLORREF, 0x0000FF is red, hence the red count below.
    drawHaloText(graphics, "下载 MV", RectF(4, 4, 110, 24), 0xFFFFFF, 0x0000FF);
  }
  int white = 0, red = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const ARGB p = canvas.getPixel(x, y);
      // This canvas was not cleared to an opaque colour, so bare and barely covered pixels are
      // skipped by their alpha before their colour is judged.
      if ((p >> 24) < 100) continue;
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 200 && g > 200 && b > 200) ++white;
      if (r > 150 && g < 80 && b < 80) ++red;
    }
  }
  EXPECT_GT(white, 15);
  EXPECT_GT(red, 15);
}

TEST_F(PrimitivesTest, MeasuredWidthsGrowWithTheText) {
  const FontDescription font;  // 宋体 12
  const int one = measureTextWidth("下", font);
  const int four = measureTextWidth("下载信息", font);
  // A range instead of an exact width, since the result depends on the font and the text
  // rendering.
  EXPECT_GE(one, 9);
  EXPECT_LE(one, 24);
  // The slack of 6 allows for padding that does not repeat with each character: if one character
  // measures 12, four must exceed 30.
  EXPECT_GT(four, 3 * one - 6);
  EXPECT_GT(measureTextWidth("下载信息", FontDescription{.size = 24}), four);
  // Empty text measures 1, not 0.
  EXPECT_EQ(measureTextWidth("", font), 1);
}

TEST_F(PrimitivesTest, ReadControlFontDefaultsAndAGdiFont) {
  const HWND bare =
      CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  // A null font handle leaves the control without a font of its own, so the values checked next
  // are the fallback ones.
  SendMessageA(bare, WM_SETFONT, 0, FALSE);
  const FontDescription none = readControlFont(bare);
  EXPECT_EQ(none.face, "宋体");
  EXPECT_EQ(none.size, 12);
  EXPECT_EQ(none.style, 0);

  // A negative height asks for a character height of 16 pixels; it is expected back as the
  // positive size 16.
  const HFONT bold =
      CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  SendMessageA(bare, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
  const FontDescription read = readControlFont(bare);
  EXPECT_FALSE(read.face.empty());
  EXPECT_EQ(read.size, 16);
  EXPECT_EQ(read.style & Gdiplus::FontStyleBold, Gdiplus::FontStyleBold);
  // The window goes first, because it still uses the font deleted on the next line.
  DestroyWindow(bare);
  DeleteObject(bold);
}

// Fonts are read again and again as controls are skinned: a font made anew, perhaps under the
// handle of one deleted, reads as what it is.
TEST_F(PrimitivesTest, ReadControlFontReadsEachFontAsItIs) {
  const HWND bare =
      CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  const auto readFont = [bare](int height, int weight) {
    const HFONT font = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, 0,
                                   0, 0, 0, "宋体");
    SendMessageA(bare, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const FontDescription read = readControlFont(bare);
    EXPECT_EQ(readControlFont(bare).size, read.size) << "read again";
    SendMessageA(bare, WM_SETFONT, 0, FALSE);
    DeleteObject(font);
    return read;
  };
  const FontDescription bold16 = readFont(-16, FW_BOLD);
  const FontDescription plain20 = readFont(-20, FW_NORMAL);
  const FontDescription bold16Again = readFont(-16, FW_BOLD);
  const FontDescription plain16 = readFont(-16, FW_NORMAL);
  EXPECT_EQ(bold16.size, 16);
  EXPECT_NE(bold16.style & Gdiplus::FontStyleBold, 0);
  EXPECT_GT(plain20.size, bold16.size);
  EXPECT_EQ(plain20.style & Gdiplus::FontStyleBold, 0);
  EXPECT_EQ(bold16Again.size, bold16.size);
  EXPECT_EQ(bold16Again.style, bold16.style);
  EXPECT_EQ(plain16.size, 16);
  EXPECT_EQ(plain16.style & Gdiplus::FontStyleBold, 0);
  DestroyWindow(bare);
}

TEST_F(PrimitivesTest, PicturesArePlacedAsTheThemeAndThePanelsLayThem) {
  // A picture red on its left half and blue on its right, laid into a 31 x 20 area.
  const auto picture = [](int width, int height) {
    auto bitmap = std::make_unique<GdipBitmap>();
    bitmap->create(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        bitmap->setPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
    }
    return bitmap;
  };
  const PlacementRules panel{};
  // The theme differs from the panel in three ways: a picture wider than the area keeps its right
  // edge in view, centring drops half pixels, and tiling stops after one row.
  const PlacementRules theme{
      .rightAlignWiderPicture = true, .centreOnWholePixels = true, .tileAlongTopOnly = true};
  struct Probe {
    int x, y;
    ARGB expected;  // 0: nothing drawn there
  };
  struct Case {
    const char* name;
    int placement;
    PlacementRules rules;
    int pictureWidth, pictureHeight;
    std::vector<Probe> probes;
  };
  constexpr ARGB red = 0xFFFF0000, blue = 0xFF0000FF;
  // The probes follow from where the picture starts. At top right, a width of 10 starts at 31 - 10
  // = 21. A width of 40 starts at 0 for the panel, so the colours meet at 20, but at 31 - 40 = -9
  // for the theme, so they meet at 11 and x 15 turns from red to blue. Centred, 10.5 is cut to 10
  // and (20 - 6) / 2 gives 7, so the picture covers (10, 7) to (19, 12). Tiles repeat every 10
  // across and 6 down.
  const Case cases[] = {
      {"top left",
       kPictureTopLeft,
       panel,
       10,
       6,
       {{0, 0, red}, {9, 5, blue}, {10, 0, 0}, {0, 6, 0}}},
      {"top right", kPictureTopRight, panel, 10, 6, {{21, 0, red}, {30, 5, blue}, {20, 0, 0}}},
      {"top right, wider, panel", kPictureTopRight, panel, 40, 6, {{15, 0, red}, {25, 0, blue}}},
      {"top right, wider, theme", kPictureTopRight, theme, 40, 6, {{9, 0, red}, {15, 0, blue}}},
      {"centred on whole pixels",
       kPictureCentred,
       theme,
       10,
       6,
       {{10, 7, red}, {19, 12, blue}, {9, 7, 0}, {20, 12, 0}}},
      {"stretched", kPictureStretched, panel, 10, 6, {{0, 0, red}, {25, 10, blue}}},
      {"tiled over the area", kPictureTiled, panel, 10, 6, {{0, 19, red}, {30, 0, red}}},
      {"tiled along the top", kPictureTiled, theme, 10, 6, {{0, 5, red}, {30, 0, red}, {0, 6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto laid = picture(c.pictureWidth, c.pictureHeight);
    GdipBitmap canvas;
    canvas.create(31, 20);
    {
      GdipGraphics graphics;
      graphics.createFromImage(canvas);
      placePicture(graphics, *laid, c.placement, RECT{0, 0, 31, 20}, c.rules);
    }
    for (const Probe& probe : c.probes) {
      const ARGB pixel = canvas.getPixel(probe.x, probe.y);
      // For a bare spot only alpha is checked, as the colour bits of a transparent pixel mean
      // nothing. Painted spots must match exactly, so probes keep away from the seam where
      // stretching blends red into blue.
      if (probe.expected == 0) {
        EXPECT_EQ(pixel >> 24, 0u) << probe.x << "," << probe.y;
      } else {
        EXPECT_EQ(pixel, probe.expected) << probe.x << "," << probe.y;
      }
    }
  }
}

// What the bar draws: picture and caption places, the checked, pressed and disabled looks,
// separators, captions in the theme's inverse colour, and the accounting of every paint.
#include "bar_fixture.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

bool isRed(COLORREF c) { return red(c) > 200 && green(c) < 40 && blue(c) < 40; }

// Rows of the rectangle in which some pixel is near the colour.
bool anyNear(HDC dc, const RECT& area, COLORREF colour, int tolerance = 40) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (colourDistance(pixelAt(dc, x, y), colour) <= tolerance) return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(BarTest, ThePictureAndTheCaptionSitWhereTheProgramsButtonsNeedThem) {
  attach(BarOptions{.exclusive = true});
  addButtons({"单曲解析", "批量解析"});
  bar.setTextStyle(
      BarTextStyle{.captionColour = 0x00FF00, .outlineColour = 0xFF00FF, .outlined = true});
  paintNow();
  for (const int x : {kButtonX[0], kButtonX[1]}) {
    // Picture side 45.6 at (x + 19.7, 3).
    for (const POINT p : {POINT{x + 21, 5}, POINT{x + 42, 25}, POINT{x + 64, 47}})
      EXPECT_TRUE(isRed(barPixel(p.x, p.y))) << p.x << "," << p.y;
    for (const POINT p :
         {POINT{x + 18, 25}, POINT{x + 67, 25}, POINT{x + 42, 1}, POINT{x + 42, 50}})
      EXPECT_EQ(barPixel(p.x, p.y), skinAt(p.x, p.y)) << p.x << "," << p.y;
    // The caption box starts at 51.6: its green text lies below, nothing green above.
    EXPECT_TRUE(anyNear(bar.getBackBuffer(), RECT{x, 52, x + 85, 72}, 0x00FF00));
    EXPECT_FALSE(anyNear(bar.getBackBuffer(), RECT{x, 0, x + 85, 51}, 0x00FF00));
  }
}

TEST_F(BarTest, OtherLayoutsPlaceThePictureBesideOrAlone) {
  attach();
  bar.addButton(
      BarButtonOptions{.image = redPicture, .caption = "旁", .layout = kImageLeftOfCaption});
  bar.addButton(BarButtonOptions{.image = redPicture});
  bar.addButton(BarButtonOptions{.image = redPicture, .caption = "无", .layout = 7});
  paintNow();
  // Image left of the caption: side 56 at (3, 7).
  EXPECT_TRUE(isRed(barPixel(5, 9)));
  EXPECT_TRUE(isRed(barPixel(57, 61)));
  EXPECT_FALSE(isRed(barPixel(62, 35)));
  // No caption: side 59.5 centred at (12.75, 5.25).
  EXPECT_TRUE(isRed(barPixel(90 + 14, 7)));
  EXPECT_TRUE(isRed(barPixel(90 + 68, 60)));
  EXPECT_EQ(barPixel(90 + 11, 35), skinAt(90 + 11, 35));
  // An unknown layout with a caption draws nothing at all.
  for (int y = 0; y < 70; y += 7) {
    for (int x = 180; x < 265; x += 7) ASSERT_EQ(barPixel(x, y), skinAt(x, y)) << x << "," << y;
  }
}

TEST_F(BarTest, CheckedAndPressedButtonsGetTheirLooks) {
  attach(BarOptions{.exclusive = true});
  bar.addButton(BarButtonOptions{.image = redPicture, .caption = "一", .checked = true});
  addButtons({"二"});
  paintNow();
  // The normal button shows the skin itself; the checked one a dark outline and a light gloss.
  const int top = 42, body = 8;
  EXPECT_EQ(barPixel(90 + top, 0), skinAt(90 + top, 0));
  EXPECT_EQ(barPixel(90 + body, 60), skinAt(90 + body, 60));
  EXPECT_LT(lightness(barPixel(top, 0)), lightness(skinAt(top, 0)) - 60);
  EXPECT_GT(lightness(barPixel(body, 20)), lightness(skinAt(body, 20)) + 40);
  // Pressed: the outline and a gloss that grows lighter towards the bottom.
  SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 35));
  EXPECT_LT(lightness(barPixel(90 + top, 0)), lightness(skinAt(90 + top, 0)) - 60);
  const int gainTop = lightness(barPixel(90 + body, 5)) - lightness(skinAt(90 + body, 5));
  const int gainBottom = lightness(barPixel(90 + body, 60)) - lightness(skinAt(90 + body, 60));
  EXPECT_GT(gainBottom, gainTop + 40);
  SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(130, 35));
  EXPECT_TRUE(bar.isChecked(2));
  // The button given up shows the skin again.
  EXPECT_EQ(barPixel(top, 0), skinAt(top, 0));
}

TEST_F(BarTest, ADisabledButtonIsGrayAndGetsNoGlass) {
  attach();
  addButtons({"一", "二"});
  bar.setTextStyle(BarTextStyle{.captionColour = 0x00FF00, .outlined = true});
  ASSERT_TRUE(bar.setDisabled(2));
  paintNow();
  // Pure red turns into a third of its red in every channel.
  const COLORREF gray = barPixel(90 + 42, 25);
  EXPECT_TRUE(closeTo(gray, RGB(85, 85, 85), 3)) << std::hex << gray;
  EXPECT_TRUE(isRed(barPixel(42, 25)));
  EXPECT_FALSE(anyNear(bar.getBackBuffer(), RECT{90, 52, 175, 72}, 0x00FF00));
  EXPECT_TRUE(anyNear(bar.getBackBuffer(), RECT{90, 52, 175, 72}, 0x606060, 12));
  // A disabled button takes no press.
  SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 35));
  SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(130, 35));
  EXPECT_EQ(barPixel(90 + 42, 0), skinAt(90 + 42, 0));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(BarTest, SeparatorsAreADarkAndALightLine) {
  attach();
  addButtons({"一", "二"});
  bar.addSeparator(1);
  paintNow();
  // After the first button: x = 85 + 3, from y 4 to the button height less 4.
  EXPECT_LT(lightness(barPixel(88, 30)), lightness(skinAt(88, 30)));
  EXPECT_GT(lightness(barPixel(89, 30)), lightness(skinAt(89, 30)));
  EXPECT_EQ(barPixel(88, 2), skinAt(88, 2));
  EXPECT_EQ(barPixel(87, 30), skinAt(87, 30));
}

TEST_F(BarTest, PlainCaptionsTakeTheInverseOfTheThemeColour) {
  skin.themeColour = 0xFFFF00;  // cyan: captions in red
  attach();
  addButtons({"图画"});
  bar.setThemeText();
  paintNow();
  // Thin anti-aliased strokes: some pixels strongly red.
  bool reddish = false;
  for (int y = 52; y < 72; ++y) {
    for (int x = 0; x < 85; ++x) {
      const COLORREF c = barPixel(x, y);
      if (red(c) >= 200 && red(c) - green(c) >= 120 && red(c) - blue(c) >= 120) reddish = true;
    }
  }
  EXPECT_TRUE(reddish);
  skin.themeColour = 0;
}

TEST_F(BarTest, TheFullPaintIsPresentedIntoTheWindowsComposite) {
  attach();
  addButtons({"一"});
  paintNow();
  const SkinWindowRecord& owner = *skinRecordAt(frame.index());
  EXPECT_TRUE(isRed(pixelAt(owner.presentDc.get(), kHostX + 42, kHostY + 25)));
}

TEST_F(BarTest, PaintingLeavesNoObjectBehind) {
  const SkinAccounting before = SkinAccounting::now();
  attach(BarOptions{.backColour = 0x808080, .backAlpha = 100, .exclusive = true});
  bar.addButton(BarButtonOptions{.image = redPicture,
                                 .caption = "一",
                                 .tooltipText = "提示",
                                 .hasSplit = true,
                                 .checked = true});
  addButtons({"二", "三"});
  bar.setTextStyle(BarTextStyle{.outlined = true});
  bar.setDisabled(3);
  bar.addSeparator(1);
  for (int i = 0; i < 20; ++i) {
    paintNow();
    clickAt(host, 130, 35);
    clickAt(host, 40, 35);
    repaintBarButton(record(), 2, ButtonLook{.hover = true, .alpha = 20 * (i % 9)});
  }
  // The bar holds its back buffer while it lives, and nothing else.
  EXPECT_EQ(SkinAccounting::now().gdipObjects, before.gdipObjects);
  EXPECT_EQ(SkinAccounting::now().memoryDcs, before.memoryDcs + 1);
  DestroyWindow(host);
  EXPECT_EQ(SkinAccounting::now(), before);
}

namespace {

// A 16 x 16 icon of one opaque colour: a 32-bit image with an all-clear mask.
std::string solidIcon(COLORREF colour) {
  constexpr int kSide = 16;
  std::string bytes;
  const auto put16 = [&](int v) {
    bytes += static_cast<char>(v & 0xFF), bytes += static_cast<char>(v >> 8);
  };
  const auto put32 = [&](unsigned v) { put16(v & 0xFFFF), put16(v >> 16); };
  const unsigned pixels = kSide * kSide * 4, mask = kSide * 4;  // mask rows padded to 32 bits
  put16(0), put16(1), put16(1);                                 // icon directory, one image
  bytes += static_cast<char>(kSide), bytes += static_cast<char>(kSide), bytes += '\0',
      bytes += '\0';
  put16(1), put16(32), put32(40 + pixels + mask), put32(22);
  put32(40), put32(kSide), put32(kSide * 2), put16(1), put16(32), put32(0), put32(pixels + mask);
  put32(0), put32(0), put32(0), put32(0);
  for (int i = 0; i < kSide * kSide; ++i)
    put32(0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
  bytes.append(mask, '\0');
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

TEST_F(BarTest, PicturesComeFromFilesToo) {
  const testsupport::TempFolder folder;
  const std::string png = folder.file("red.png"), icon = folder.file("red.ico");
  writeFile(png, redPicture);
  writeFile(icon, solidIcon(0x0000FF));
  attach();
  bar.addButton(BarButtonOptions{.caption = "文件", .imageFile = png});
  bar.addButton(BarButtonOptions{.image = solidPicture(8, 8, 0x00FF00), .caption = "图标"});
  bar.addButton(BarButtonOptions{.caption = "灰", .imageFile = icon});
  bar.setDisabled(3);
  // A file given later replaces the picture's bytes.
  ASSERT_TRUE(bar.setButton(2, BarButtonChange{.imageFile = icon}));
  EXPECT_TRUE(record().button(2).image.empty());
  paintNow();
  EXPECT_TRUE(isRed(barPixel(42, 25)));
  EXPECT_TRUE(isRed(barPixel(90 + 42, 25)));
  EXPECT_TRUE(closeTo(barPixel(180 + 42, 25), RGB(85, 85, 85), 3))
      << std::hex << barPixel(180 + 42, 25);
}

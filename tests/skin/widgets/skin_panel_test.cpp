// The panel's drawing: shapes, shadow sides, picture modes, the six washes, the border, picture
// and text items; its hover notices; children that sit on the panel; the table's renumbering.
#include "panel_fixture.h"
#include "skin/controls/container_skin.h"
#include "skin/core/backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"
#include "support/wait.h"

namespace {

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The handlers are plain function pointers and cannot capture, so what they saw goes through these
// globals; a test has to reset them before use.
HWND enteredHost = nullptr;
HWND leftHost = nullptr;
void onEnter(HWND host) { enteredHost = host; }
void onLeave(HWND host) { leftHost = host; }

}  // namespace

// Each named side moves its own edge in by the depth of 6, so all four turn 100 by 60 into {6, 6,
// 94, 54}. The values 3 and 16 match no named side and give an empty rectangle, not the whole
// area.
TEST(PanelRectangleTest, TheShadowSidesTakeTheirDepthFromTheArea) {
  struct Case {
    int sides;
    RECT expected;
  } cases[] = {
      {kShadowNone, {0, 0, 100, 60}},
      {kShadowAll, {6, 6, 94, 54}},
      {kShadowTop, {0, 6, 100, 60}},
      {kShadowBottom, {0, 0, 100, 54}},
      {kShadowLeft, {6, 0, 100, 60}},
      {kShadowRight, {0, 0, 94, 60}},
      {3, {0, 0, 0, 0}},
      {16, {0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(sameRect(panelRectangle(c.sides, 6, 100, 60), c.expected)) << c.sides;
}

TEST_F(PanelTest, AttachTakesOverTheHostWithItsDefaults) {
  const int before = skinPanelCount();
  attach({});
  EXPECT_EQ(readIndexProp(host, prop::kWidgetIndex), before + 1);
  EXPECT_EQ(readIndexProp(host, prop::kOwnerIndex), frame.index());
  EXPECT_EQ(GetWindowLongPtrA(host, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(panelProc));
  EXPECT_NE(readProp(host, prop::kWidgetPreviousProc), 0);
  EXPECT_EQ(readPropAs<HDC>(host, prop::kWidgetBackgroundDc), panel.getBackBuffer());
  const PanelRecord& p = record();
  EXPECT_EQ(p.shape, kPanelRoundRect);
  EXPECT_EQ(p.radius, 6);
  EXPECT_EQ(p.borderAlpha, 150);
  EXPECT_EQ(p.washAlpha1, 120);
  EXPECT_EQ(p.washColour2, 0xFFFFFFu);
  EXPECT_FALSE(p.hostsControls);
  // Nothing drawn but the skin: a plain round panel is invisible.
  EXPECT_EQ(panelPixel(60, 40), skinAt(60, 40));
  // An unattached object says -1, which tells it apart from an attached panel without images. A
  // refused attach returns 0, which is no valid index because indices start at 1.
  EXPECT_EQ(SkinPanel().imageCount(), -1);
  EXPECT_EQ(SkinPanel().attach(host), 0);
}

TEST_F(PanelTest, ShapesClipTheStretchedPicture) {
  // On the 120 by 80 host the corner radius of 6 cuts off (0, 0) but not (10, 8). For the ellipse,
  // (50/60)² + (32/40)² is about 0.69 + 0.64 = 1.33, more than 1, so (10, 8) lies outside. The
  // dividers show no picture even at the centre.
  struct Case {
    int shape;
    bool corner;      // the top-left corner pixel shows the picture
    bool nearCorner;  // (10, 8): inside the rounded rectangle, outside the ellipse
    bool centre;
  } cases[] = {
      {kPanelRectangle, true, true, true},          {kPanelRoundRect, false, true, true},
      {kPanelEllipse, false, false, true},          {kPanelHorizontalDivider, false, false, false},
      {kPanelVerticalDivider, false, false, false},
  };
  for (const Case& c : cases) {
    // Each case gets a new host, because a host that already has a panel refuses another attach.
    const HWND one = frame.addChild("Static", 0, kHostX, kHostY, kWidth, kHeight);
    SkinPanel shaped;
    shaped.attach(
        one,
        PanelOptions{.shape = c.shape, .picture = redPicture, .pictureMode = kPictureStretched});
    UpdateWindow(one);
    const HDC dc = shaped.getBackBuffer();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(isRed(pixelAt(dc, 0, 0)), c.corner) << c.shape;
    EXPECT_EQ(isRed(pixelAt(dc, 10, 8)), c.nearCorner) << c.shape;
    EXPECT_EQ(isRed(pixelAt(dc, 60, 40)), c.centre) << c.shape;
    DestroyWindow(one);
  }
}

TEST_F(PanelTest, DividerShapesDrawOnlyTheirLines) {
  attach(PanelOptions{.shape = kPanelHorizontalDivider, .dividerColour = 0x000000});
  // A dark line at h / 2 and a light one above it; nothing elsewhere.
  EXPECT_LT(lightness(panelPixel(50, 40)), lightness(skinAt(50, 40)));
  EXPECT_GT(lightness(panelPixel(50, 39)), lightness(skinAt(50, 39)));
  EXPECT_EQ(panelPixel(50, 36), skinAt(50, 36));
  EXPECT_EQ(panelPixel(50, 43), skinAt(50, 43));
}

TEST_F(PanelTest, TheShadowFallsOnTheChosenSidesOnly) {
  // The shaded point lies within six pixels of its side: y = 4 is under 6, and y = 77 is past 80 -
  // 6 = 74. The clear point is near the opposite side, except for kShadowAll, where it is the
  // centre because no side is free.
  struct Case {
    int sides;
    POINT shaded;
    POINT clear;
  } cases[] = {
      {kShadowTop, {60, 4}, {60, 77}},   {kShadowBottom, {60, 77}, {60, 2}},
      {kShadowLeft, {3, 40}, {117, 40}}, {kShadowRight, {117, 40}, {3, 40}},
      {kShadowAll, {60, 4}, {60, 40}},
  };
  for (const Case& c : cases) {
    const HWND one = frame.addChild("Static", 0, kHostX, kHostY, kWidth, kHeight);
    SkinPanel shaded;
    shaded.attach(one, PanelOptions{.shape = kPanelRectangle, .shadowSides = c.sides});
    shaded.setShadow(c.sides, 6, 0x000000, 255);
    UpdateWindow(one);
    const HDC dc = shaded.getBackBuffer();
    // The pattern depends on the position, so each pixel is compared with the skin at the same
    // point. The margin of 20 rejects a shadow that is barely there.
    EXPECT_LT(lightness(pixelAt(dc, c.shaded.x, c.shaded.y)),
              lightness(skinAt(c.shaded.x, c.shaded.y)) - 20)
        << c.sides;
    EXPECT_EQ(pixelAt(dc, c.clear.x, c.clear.y), skinAt(c.clear.x, c.clear.y)) << c.sides;
    DestroyWindow(one);
  }
}

TEST_F(PanelTest, AnUnknownShadowSideLeavesTheShadowAndTheItemsOnly) {
  // For side 3 panelRectangle gives an empty rectangle, which leaves the picture no area. An item
  // has its own place and size, so it still appears.
  attach(PanelOptions{.shape = kPanelRectangle,
                      .shadowSides = 3,
                      .border = true,
                      .picture = redPicture,
                      .pictureMode = kPictureStretched});
  panel.setWash(PanelWash{.style = 1, .alpha1 = 255, .alpha2 = 255});
  panel.addImage(redPicture, 90, 50, 20, 20);
  paintNow();
  EXPECT_FALSE(isRed(panelPixel(30, 30)));  // no picture, no wash over it
  EXPECT_TRUE(isRed(panelPixel(100, 60)));  // the item
  EXPECT_NE(panelPixel(0, 40), RGB(255, 255, 255));
}

TEST_F(PanelTest, PictureModesPlaceThePicture) {
  // The picture is 10 by 10 on a 120 by 80 panel: top left it covers 0 to 9, top right x from 110
  // to 119, and centred 55 to 64 by 35 to 44. Stretched and tiled pictures leave no bare spot, so
  // -1 marks that there is no outside point to test.
  struct Case {
    int mode;
    POINT inside;
    POINT outside;
  } cases[] = {
      {kPictureTopLeft, {2, 2}, {15, 15}},   {kPictureTopRight, {117, 2}, {105, 15}},
      {kPictureCentred, {60, 40}, {50, 30}}, {kPictureStretched, {110, 70}, {-1, -1}},
      {kPictureTiled, {115, 75}, {-1, -1}},
  };
  for (const Case& c : cases) {
    const HWND one = frame.addChild("Static", 0, kHostX, kHostY, kWidth, kHeight);
    SkinPanel pictured;
    pictured.attach(
        one, PanelOptions{.shape = kPanelRectangle, .picture = redPicture, .pictureMode = c.mode});
    UpdateWindow(one);
    const HDC dc = pictured.getBackBuffer();
    EXPECT_TRUE(isRed(pixelAt(dc, c.inside.x, c.inside.y))) << c.mode;
    if (c.outside.x >= 0) {
      EXPECT_EQ(pixelAt(dc, c.outside.x, c.outside.y), skinAt(c.outside.x, c.outside.y)) << c.mode;
    }
    DestroyWindow(one);
  }
}

TEST_F(PanelTest, TheSixWashesRunInTheirDirections) {
  // Opaque red to opaque blue makes every direction readable.
  const COLORREF r = 0x0000FF, b = 0xFF0000;
  // Runs from 255 for pure red to -255 for pure blue; the casts to int let the difference go
  // negative. The margin of 100 asked for below is a small part of that span.
  const auto redness = [](COLORREF c) {
    return static_cast<int>(red(c)) - static_cast<int>(blue(c));
  };
  // Styles 1 to 4 run from one edge to the opposite one: down, up, right and left. Styles 5 and 6
  // run from the edges to the middle, across and down, so their bluer point is the centre.
  struct Case {
    int style;
    POINT redder;
    POINT bluer;
  } cases[] = {
      {1, {60, 2}, {60, 77}},  {2, {60, 77}, {60, 2}}, {3, {2, 40}, {117, 40}},
      {4, {117, 40}, {2, 40}}, {5, {2, 40}, {60, 40}}, {6, {60, 2}, {60, 40}},
  };
  for (const Case& c : cases) {
    const HWND one = frame.addChild("Static", 0, kHostX, kHostY, kWidth, kHeight);
    SkinPanel washed;
    washed.attach(one, PanelOptions{.shape = kPanelRectangle});
    washed.setWash(
        PanelWash{.style = c.style, .colour1 = r, .alpha1 = 255, .colour2 = b, .alpha2 = 255});
    UpdateWindow(one);
    const HDC dc = washed.getBackBuffer();
    EXPECT_GT(redness(pixelAt(dc, c.redder.x, c.redder.y)),
              redness(pixelAt(dc, c.bluer.x, c.bluer.y)) + 100)
        << c.style;
    DestroyWindow(one);
  }
  // Styles 5 and 6 are strongest at both edges.
  const HWND one = frame.addChild("Static", 0, kHostX, kHostY, kWidth, kHeight);
  SkinPanel washed;
  washed.attach(one, PanelOptions{.shape = kPanelRectangle});
  washed.setWash(PanelWash{.style = 5, .colour1 = r, .alpha1 = 255, .colour2 = b, .alpha2 = 255});
  UpdateWindow(one);
  // The table tried the left edge only. A plain wash from left to right would be blue at x = 117,
  // so red here shows that style 5 turns back after the middle.
  EXPECT_GT(redness(pixelAt(washed.getBackBuffer(), 117, 40)),
            redness(pixelAt(washed.getBackBuffer(), 60, 40)) + 100);
  DestroyWindow(one);
}

TEST_F(PanelTest, TheProgramsWashIsWhiteFadingToTheMiddle) {
  attach(PanelOptions{.shape = kPanelRectangle});
  panel.setWash(
      PanelWash{.style = 5, .colour1 = 0xFFFFFF, .alpha1 = 50, .colour2 = 0xFFFFFF, .alpha2 = 0});
  paintNow();
  // The gain over the skin is measured at each point, since the pattern itself varies. White at
  // alpha 50 covers about 50/255, a fifth of the way to white: a channel of 100 would rise to
  // about 130.
  const int edge = lightness(panelPixel(1, 40)) - lightness(skinAt(1, 40));
  const int middle = lightness(panelPixel(60, 40)) - lightness(skinAt(60, 40));
  EXPECT_GT(edge, 0);
  EXPECT_GT(middle, 0);
  EXPECT_GT(edge, middle);
}

TEST_F(PanelTest, TheBorderIsADarkLineWithALightOneInside) {
  attach(PanelOptions{.shape = kPanelRectangle, .border = true});
  // The default border alpha is 150, so the skin shows through and the line can only be judged
  // against it. The dark line is column 0, the light one column 1.
  EXPECT_LT(lightness(panelPixel(0, 40)), lightness(skinAt(0, 40)) - 20);
  EXPECT_GT(lightness(panelPixel(1, 40)), lightness(skinAt(1, 40)));
  EXPECT_EQ(panelPixel(5, 40), skinAt(5, 40));
  // At alpha 255 nothing of the skin is mixed in, so the outer column can be tested for plain red.
  panel.setBorderColour(0x0000FF, 255);
  paintNow();
  EXPECT_TRUE(isRed(panelPixel(0, 40)));
}

TEST_F(PanelTest, PictureAndTextItemsArePaintedAndMoved) {
  attach(PanelOptions{.shape = kPanelRectangle});
  ASSERT_TRUE(panel.addImage(redPicture, 10, 10));
  EXPECT_EQ(panel.imageCount(), 1);
  EXPECT_EQ(panel.imageWidth(1), 10);
  EXPECT_EQ(panel.imageHeight(1), 10);
  // No repaint comes between addImage and this check: adding an item draws it into the back buffer
  // at once.
  EXPECT_TRUE(isRed(panelPixel(15, 15)));
  // Fields left out of the change keep their values, so y stays 10. The item now spans x from 60
  // to 89; x = 85 below is red only because the width changed too, as 10 pixels would end at 69.
  ASSERT_TRUE(panel.setImage(1, PanelImageChange{.x = 60, .width = 30}));
  EXPECT_EQ(panel.imageX(1), 60);
  EXPECT_EQ(panel.imageY(1), 10);
  EXPECT_EQ(panelPixel(15, 15), skinAt(15, 15));  // the old place shows the panel again
  EXPECT_TRUE(isRed(panelPixel(85, 15)));
  // On the screen too.
  const WindowDc screen(host);
  EXPECT_TRUE(isRed(pixelAt(screen.get(), 85, 15)));
  EXPECT_FALSE(panel.setImage(2, {}));
  // A missing image answers 0, the same as an image at the left edge; imageCount tells the two
  // apart.
  EXPECT_EQ(panel.imageX(2), 0);

  PanelText text{
      .text = "面板", .rect = {5, 40, 115, 75}, .font = {"宋体", 20, 0}, .colour = 0x00FF00};
  ASSERT_TRUE(panel.addText(text));
  EXPECT_EQ(panel.textCount(), 1);
  EXPECT_EQ(panel.getText(), "面板");
  EXPECT_EQ(panel.getText(2), "");
  // Where the strokes fall depends on the font, so the whole text rectangle is searched for one
  // pixel near the text colour. The tolerance of 30 allows for smoothed edges.
  bool green = false;
  for (int y = 40; y < 75 && !green; ++y) {
    for (int x = 5; x < 115 && !green; ++x) green = closeTo(panelPixel(x, y), 0x00FF00, 30);
  }
  EXPECT_TRUE(green);
  text.text = "新";
  ASSERT_TRUE(panel.setText(1, text));
  EXPECT_EQ(panel.getText(1), "新");
  EXPECT_TRUE(panel.repaintText(1));
  EXPECT_TRUE(panel.repaintImage(1));
  EXPECT_FALSE(panel.repaintImage(3));
}

TEST_F(PanelTest, EnterAndLeaveCallTheirHandlersWithTheHost) {
  attach({});
  panel.setEnterHandler(onEnter);
  panel.setLeaveHandler(onLeave);
  enteredHost = leftHost = nullptr;
  // The messages are sent straight to the host, so the real mouse plays no part. The press is
  // recorded before any hover, and leaving clears it together with the hover flag although no
  // button-up message came.
  SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(record().buttonDown);
  SendMessageA(host, WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(enteredHost, host);
  EXPECT_TRUE(record().hovering);
  EXPECT_EQ(leftHost, nullptr);
  SendMessageA(host, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(leftHost, host);
  EXPECT_FALSE(record().hovering);
  EXPECT_FALSE(record().buttonDown);
}

TEST_F(PanelTest, ChildrenOfTheHostSitOnThePanel) {
  const HWND box = frame.addChild("Static", 0, 140, 30, 140, 100);
  // The child exists before the panel is attached. That is the difference from the fixture's
  // childless host, where hostsControls stays false.
  const HWND child = frame.addChild("Edit", 0, 20, 20, 60, 20, "", box);
  SkinPanel holder;
  holder.attach(
      box, PanelOptions{
               .shape = kPanelRectangle, .picture = redPicture, .pictureMode = kPictureStretched});
  UpdateWindow(box);
  const PanelRecord& p = *panelRecordOf(box);
  EXPECT_TRUE(p.hostsControls);
  EXPECT_EQ(readProp(box, prop::kWidgetPaintsOwnBackground), 1);
  // Container indices start at 1; the 0 after DestroyWindow means that the host is no longer
  // listed.
  EXPECT_GE(containerIndexOf(frame.index(), box), 1);
  EXPECT_EQ(readIndexProp(child, prop::kOwnerIndex), frame.index());
  // The child's background comes from the panel's image, not from the bare skin.
  const RegisteredDc behind = captureBackground(child, RECT{0, 0, 60, 20});
  ASSERT_TRUE(behind);
  // The child sits at (20, 20), so its (10, 10) is the panel's (30, 30), which the stretched
  // picture covers.
  EXPECT_TRUE(isRed(pixelAt(behind.get(), 10, 10)));
  DestroyWindow(box);
  EXPECT_EQ(containerIndexOf(frame.index(), box), 0);
}

TEST_F(PanelTest, WhenAPanelGoesTheOthersAreRenumberedAndStillAnswer) {
  attach({});
  const HWND otherHost = frame.addChild("Static", 0, 150, 30, 100, 60);
  SkinPanel other;
  const int otherIndex = other.attach(otherHost);
  // The item is added before the other panel goes, so the count below shows that a panel's
  // contents stay with it when its index changes.
  other.addImage(redPicture, 1, 1);
  const int count = skinPanelCount();
  DestroyWindow(host);
  EXPECT_EQ(skinPanelCount(), count - 1);
  EXPECT_EQ(readIndexProp(otherHost, prop::kWidgetIndex), otherIndex - 1);
  EXPECT_EQ(other.imageCount(), 1);
  EXPECT_EQ(panel.imageCount(), -1);
}

TEST_F(PanelTest, PaintingLeavesNoObjectBehind) {
  // Taken before attach, so that the panel's own back buffer counts as a difference until the host
  // is destroyed.
  const SkinAccounting before = SkinAccounting::now();
  attach(PanelOptions{.shape = kPanelRoundRect,
                      .shadowSides = kShadowAll,
                      .border = true,
                      .picture = redPicture,
                      .pictureMode = kPictureTiled});
  panel.setWash(PanelWash{.style = 5});
  panel.addImage(redPicture, 10, 10);
  panel.addText(PanelText{.text = "字", .rect = {0, 0, 60, 30}, .halo = true});
  panel.addText(PanelText{.text = "字", .rect = {0, 30, 60, 60}, .glow = true});
  for (int i = 0; i < 20; ++i) {
    paintNow();
    // Moving the item one pixel per round also runs the code that restores its old place, not just
    // the full paint.
    panel.setImage(1, PanelImageChange{.x = i});
  }
  // The panel is still alive here, so this also shows that it holds no GDI+ object between paints.
  EXPECT_EQ(SkinAccounting::now().gdipObjects, before.gdipObjects);
  EXPECT_EQ(SkinAccounting::now().memoryDcs, before.memoryDcs + 1);  // the back buffer
  DestroyWindow(host);
  EXPECT_EQ(SkinAccounting::now(), before);
}

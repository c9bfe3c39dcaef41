// The skin behind a control (capture) and the control's image written back (present), on a
// skinned test window whose back buffer holds a known pattern.
#include <gtest/gtest.h>

#include "skin/controls/control_dispatch.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"

namespace {

class BackgroundsTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
  TestFrame frame{320, 240};
};

}  // namespace

TEST_F(BackgroundsTest, CaptureCopiesTheBackBufferBehindTheControl) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 150, "组");
  const HWND edit = frame.addChild("Edit", 0, 15, 25, 100, 24, "", group);
  const SkinAccounting before = SkinAccounting::now();
  {
    RegisteredDc dc = captureBackground(edit, RECT{2, 3, 50, 20});
    ASSERT_TRUE(dc);
    // The edit sits at (35, 55) in the window; the capture starts 2, 3 further in.
    for (const POINT p : {POINT{0, 0}, POINT{47, 16}, POINT{10, 5}})
      EXPECT_EQ(pixelAt(dc.get(), p.x, p.y), patternColour(35 + 2 + p.x, 55 + 3 + p.y));
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

TEST_F(BackgroundsTest, AWindowWithoutASkinnedOwnerCapturesNothing) {
  const HWND loose =
      CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
  const SkinAccounting before = SkinAccounting::now();
  EXPECT_FALSE(captureBackground(loose, RECT{0, 0, 30, 30}));
  EXPECT_EQ(SkinAccounting::now(), before);
  DestroyWindow(loose);
}

TEST_F(BackgroundsTest, AGroupBoxFillIsLaidOverItsBodyOnly) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 150, "组");
  skinContainer(group, ContainerOptions{.backColour = 0x0000FF, .alpha = 255});
  RegisteredDc dc = captureBackground(group, RECT{0, 0, 200, 150});
  ASSERT_TRUE(dc);
  // Inside the rounded body (from y 5 on): the fill. Above the body: the skin itself.
  EXPECT_EQ(pixelAt(dc.get(), 100, 80), 0x0000FFu);
  EXPECT_EQ(pixelAt(dc.get(), 100, 2), patternColour(120, 32));
  // Controls inside a filled container get the fill over their whole rectangle.
  const HWND inner = frame.addChild("Static", 0, 30, 40, 40, 20, "", group);
  RegisteredDc innerDc = captureBackground(inner, RECT{0, 0, 40, 20});
  EXPECT_EQ(pixelAt(innerDc.get(), 0, 0), 0x0000FFu);
  EXPECT_EQ(pixelAt(innerDc.get(), 39, 19), 0x0000FFu);
}

TEST_F(BackgroundsTest, PresentWritesIntoTheCompositeAndLeavesVisibleChildrenOut) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 150, "");
  const HWND child = frame.addChild("Static", 0, 50, 50, 40, 30, "", group);
  skinContainer(group, ContainerOptions{.alpha = 0});
  SkinWindowRecord* record = skinRecordAt(frame.index());
  ASSERT_NE(record, nullptr);
  const HDC composite = record->presentDc.get();
  const COLORREF childBefore = pixelAt(composite, 20 + 60, 30 + 60);

  RegisteredDc image(createRegisteredDc(200, 150));
  const HBRUSH green = CreateSolidBrush(0x00FF00);
  RECT all{0, 0, 200, 150};
  FillRect(image.get(), &all, green);
  DeleteObject(green);
  presentControl(group, image.get(), {.area = PresentArea::Window});

  EXPECT_EQ(pixelAt(composite, 20 + 5, 30 + 5), 0x00FF00u);
  EXPECT_EQ(pixelAt(composite, 20 + 199, 30 + 149), 0x00FF00u);
  EXPECT_EQ(pixelAt(composite, 20 + 60, 30 + 60), childBefore);  // the child's place is kept
  EXPECT_EQ(pixelAt(composite, 19, 29), patternColour(19, 29));  // outside is untouched

  // Once hidden, the child no longer holds its place.
  ShowWindow(child, SW_HIDE);
  presentControl(group, image.get(), {.area = PresentArea::Window});
  EXPECT_EQ(pixelAt(composite, 20 + 60, 30 + 60), 0x00FF00u);
}

// Each area puts the image where that part of the control lies in the composite, and nothing
// anywhere else. The control is a bordered window at (40, 50), 60 x 40: its client area starts one
// pixel in. The image is green, or green with a key-coloured left half.
TEST_F(BackgroundsTest, EachPresentAreaLandsOnItsPartOfTheControl) {
  const HWND control = frame.addChild("Static", WS_BORDER, 40, 50, 60, 40, "");
  writeProp(control, prop::kOwnerIndex, frame.index());
  SkinWindowRecord* record = skinRecordAt(frame.index());
  ASSERT_NE(record, nullptr);
  const HDC composite = record->presentDc.get();
  RECT client{};
  GetClientRect(control, &client);
  ASSERT_EQ(client.right, 58);
  ASSERT_EQ(client.bottom, 38);

  constexpr COLORREF kGreen = 0x00FF00;
  struct Case {
    const char* name;
    PresentOptions options;
    bool keyedLeftHalf;
    std::vector<POINT> green;      // composite pixels the image must cover
    std::vector<POINT> untouched;  // composite pixels that keep the skin
  };
  const Case cases[] = {
      {"window",
       {.area = PresentArea::Window},
       false,
       {{40, 50}, {99, 89}, {70, 70}},
       {{39, 50}, {100, 89}, {70, 90}}},
      {"client",
       {.area = PresentArea::Client},
       false,
       {{41, 51}, {98, 88}},
       {{40, 50}, {99, 89}, {99, 70}}},
      {"around the client",
       {.area = PresentArea::AroundClient},
       false,
       {{40, 50}, {99, 89}, {40, 70}, {70, 89}},
       {{41, 51}, {70, 70}, {98, 88}}},
      {"part of the client",
       {.area = PresentArea::ClientPart, .part = RECT{10, 5, 30, 25}},
       false,
       {{51, 56}, {70, 75}},
       {{50, 56}, {51, 55}, {71, 75}, {70, 76}}},
      {"keyed",
       {.area = PresentArea::Window, .key = kSkinColourKey},
       true,
       {{70, 50}, {99, 89}},
       {{40, 50}, {69, 89}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The skin's pattern back in the composite before each case.
    BitBlt(composite, 0, 0, 320, 240, record->backBuffer.dc(), 0, 0, SRCCOPY);
    for (const POINT p : c.untouched)
      ASSERT_EQ(pixelAt(composite, p.x, p.y), patternColour(p.x, p.y));
    RegisteredDc image(createRegisteredDc(60, 40));
    const HBRUSH green = CreateSolidBrush(kGreen);
    const HBRUSH key = CreateSolidBrush(kSkinColourKey);
    RECT all{0, 0, 60, 40}, left{0, 0, 30, 40};
    FillRect(image.get(), &all, green);
    if (c.keyedLeftHalf) FillRect(image.get(), &left, key);
    DeleteObject(green);
    DeleteObject(key);

    presentControl(control, image.get(), c.options);
    for (const POINT p : c.green)
      EXPECT_EQ(pixelAt(composite, p.x, p.y), kGreen) << p.x << "," << p.y;
    for (const POINT p : c.untouched)
      EXPECT_EQ(pixelAt(composite, p.x, p.y), patternColour(p.x, p.y)) << p.x << "," << p.y;
  }
}

TEST_F(BackgroundsTest, ClippedWindowDcLeavesVisibleChildrenOut) {
  const HWND child = frame.addChild("Static", 0, 10, 10, 50, 40, "");
  RECT clip{};
  {
    const WindowDc dc = clippedWindowDc(frame.window());
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetClipBox(dc.get(), &clip), COMPLEXREGION);
  }
  ShowWindow(child, SW_HIDE);
  {
    const WindowDc dc = clippedWindowDc(frame.window());
    EXPECT_EQ(GetClipBox(dc.get(), &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right - clip.left, 320);
  }
}

TEST_F(BackgroundsTest, AGivenDcIsClippedInPlace) {
  frame.addChild("Static", 0, 10, 10, 50, 40, "");
  const WindowDc held(frame.window());
  RECT clip{};
  ASSERT_EQ(GetClipBox(held.get(), &clip), SIMPLEREGION);
  {
    const ClippedTarget target(frame.window(), held.get());
    EXPECT_EQ(target.get(), held.get());
  }
  // The child is left out of the caller's own DC, which is still the caller's to use.
  EXPECT_EQ(GetClipBox(held.get(), &clip), COMPLEXREGION);
}

TEST_F(BackgroundsTest, ControlPlacesRelativeToTheFrame) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 150, "");
  const HWND edit = frame.addChild("Static", WS_BORDER, 15, 25, 100, 24, "", group);
  const RECT place = controlRectInFrame(edit);
  EXPECT_EQ(place.left, 35);
  EXPECT_EQ(place.top, 55);
  EXPECT_EQ(place.right, 135);
  EXPECT_EQ(place.bottom, 79);
  const RECT inner = controlClientRectInFrame(edit);
  EXPECT_EQ(inner.left, 36);  // one-pixel border
  EXPECT_EQ(inner.top, 56);
  EXPECT_EQ(inner.right, 134);
  const RECT inParent = childRectInParent(edit);
  EXPECT_EQ(inParent.left, 15);
  EXPECT_EQ(inParent.top, 25);
  EXPECT_EQ(childRectInParent(frame.window()).right, 0);
}

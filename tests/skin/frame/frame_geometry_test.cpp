// A real window made a skinned frame: caption height, the caption button strip and its hit
// rectangles, their place after a resize, the rounded window region, and the style changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "frame_fixture.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"
#include "skin/frame/frame_geometry.h"
#include "support/wait.h"

namespace {

class FrameGeometryTest : public testing::Test {
 protected:
  // Runs before a test builds its frame, since the frame is skinned during its creation.
  void SetUp() override { useMainWindowTheme(); }
};

// Window settings and the strip expected from them. The three vectors run in parallel, one entry
// per button from left to right, and the length of hitX is also the expected button count.
struct StripCase {
  const char* name;
  DWORD boxes;
  int width;
  int captionHeight;
  int expectedCaption;
  int stripWidth;
  int stripX;
  std::vector<int> hitX;
  std::vector<int> hitWidth;
  std::vector<int> kinds;
};

// The same pixels (Wine's EqualRgn also compares how the rectangles are split).
bool sameRegion(HRGN a, HRGN b) {
  const HRGN difference = CreateRectRgn(0, 0, 0, 0);
  // The exclusive-or keeps the pixels that lie in just one of the two regions, so an empty result
  // means equal shapes. A failed call gives ERROR, which counts as different. CombineRgn needs an
  // existing destination region, hence the empty one above.
  const int kind = CombineRgn(difference, a, b, RGN_XOR);
  DeleteObject(difference);
  return kind == NULLREGION;
}

}  // namespace

TEST_F(FrameGeometryTest, CaptionAndButtonStripFollowTheWindowStyle) {
  // The strip ends at the window's right edge, so stripX is width - stripWidth + 1: 461 - 95 + 1 =
  // 367, and 300 - 41 + 1 = 260. The first hit rectangle starts 2 further right, at 369, and each
  // next one 27 after that: 396, 423. Caption heights 0 and 24 both become 25, while 31 is kept.
  const StripCase cases[] = {
      {"minimize, maximize and close",
       WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
       461,
       0,
       25,
       95,
       367,
       {369, 396, 423},
       {26, 26, 40},
       {kCaptionMinimize, kCaptionMaximize, kCaptionClose}},
      {"no maximize box",
       WS_MINIMIZEBOX,
       461,
       0,
       25,
       68,
       394,
       {396, 423},
       {26, 40},
       {kCaptionMinimize, kCaptionClose}},
      {"close only, caption 24", 0, 300, 24, 25, 41, 260, {262}, {40}, {kCaptionClose}},
      {"caption 31 stays",
       WS_MAXIMIZEBOX,
       300,
       31,
       31,
       68,
       233,
       {235, 262},
       {26, 40},
       {kCaptionMaximize, kCaptionClose}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    SkinnedFrame frame({.boxes = c.boxes, .width = c.width, .captionHeight = c.captionHeight});
    SkinWindowRecord* record = frame.record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->captionHeight, c.expectedCaption);
    EXPECT_EQ(record->stripWidth, c.stripWidth);
    EXPECT_EQ(record->stripX, c.stripX);
    EXPECT_EQ(record->stripY, 0);
    EXPECT_EQ(record->stripHeight, 22);
    // Stops the case here on a wrong count, because the loop below indexes the buttons by the
    // length of hitX.
    ASSERT_EQ(record->buttonCount, static_cast<int>(c.hitX.size()));
    for (std::size_t i = 0; i < c.hitX.size(); ++i) {
      const CaptionButton& button = record->captionButtons[i];
      EXPECT_EQ(button.hitRect.X, c.hitX[i]) << i;
      EXPECT_EQ(button.hitRect.Y, 1) << i;
      EXPECT_EQ(button.hitRect.Width, c.hitWidth[i]) << i;
      EXPECT_EQ(button.hitRect.Height, 18) << i;
      EXPECT_EQ(button.kind, c.kinds[i]) << i;
      // The close button's own width is 38 although its hit rectangle is 40 wide; the other
      // buttons use 26 for both.
      EXPECT_EQ(button.width, button.kind == kCaptionClose ? 38 : 26) << i;
      EXPECT_EQ(button.height, 18) << i;
      EXPECT_FALSE(button.image.empty()) << i;
      // The maximize button must have a second image and the other kinds must not.
      EXPECT_EQ(button.alternateImage.empty(), button.kind != kCaptionMaximize) << i;
    }
  }
}

TEST_F(FrameGeometryTest, AfterAResizeTheStripKeepsToTheRightEdge) {
  SkinnedFrame frame;
  // Grows, shrinks and returns to the starting width, so a position that was merely shifted and
  // not worked out anew would show.
  for (int width : {600, 300, 461}) {
    SetWindowPos(frame.window(), nullptr, 0, 0, width, 400,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    testsupport::pumpMessages();
    SkinWindowRecord* record = frame.record();
    ASSERT_NE(record, nullptr);
    // With width 600 the strip starts at 506. The close button is third, so it lies the 2 pixel
    // margin and two steps of 27 further right, at 562.
    EXPECT_EQ(record->stripX, width - 95 + 1) << width;
    EXPECT_EQ(record->captionButtons.back().hitRect.X, width - 95 + 1 + 2 + 54) << width;
  }
}

TEST_F(FrameGeometryTest, TheWindowRegionIsTheRoundedRectangle) {
  SkinnedFrame frame;
  for (SIZE size : {SIZE{461, 574}, SIZE{520, 300}}) {
    SetWindowPos(frame.window(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The region is set by the full render that the new size asks for.
    RedrawWindow(frame.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::pumpMessages();
    // GetWindowRgn copies into a region that must already exist, and answers ERROR when the window
    // has none.
    const HRGN actual = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(frame.window(), actual), ERROR) << size.cx;
    const HRGN expected = CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 5, 5);
    EXPECT_TRUE(sameRegion(actual, expected)) << size.cx;
    // Corners are cut, the edges' middles are kept.
    EXPECT_FALSE(PtInRegion(actual, 0, 0));
    // The last pixel inside the window, at the corner opposite to (0, 0).
    EXPECT_FALSE(PtInRegion(actual, size.cx - 1, size.cy - 1));
    EXPECT_TRUE(PtInRegion(actual, 0, size.cy / 2));
    EXPECT_TRUE(PtInRegion(actual, size.cx / 2, 0));
    DeleteObject(actual);
    DeleteObject(expected);
  }
}

TEST_F(FrameGeometryTest, SetUpSubclassesTheWindowAndAdjustsItsStyle) {
  // Left hidden, so that the record can be seen as creation left it, before a first paint.
  SkinnedFrame frame({.show = false});
  const HWND window = frame.window();
  const int count = skinWindowCount();
  // Index 0 means that the window is not registered, and the lines below use its record.
  ASSERT_GE(frame.index(), 1);
  EXPECT_EQ(readIndexProp(window, prop::kIndex), frame.index());
  EXPECT_NE(readProp(window, prop::kPreviousProc), 0);
  EXPECT_EQ(frame.record()->previousProc, readPropAs<WNDPROC>(window, prop::kPreviousProc));
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // The fixture creates the window without WS_SYSMENU, so finding it here shows that the skin
  // added it.
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & WS_CLIPCHILDREN, 0);
  // The size that creation sends is the first one: nothing is pending until the window shows.
  EXPECT_FALSE(frame.record()->needsRender);
  EXPECT_EQ(frame.record()->backBuffer.dc(), nullptr);
  EXPECT_EQ(frame.record()->minTrackWidth, 200);
  EXPECT_EQ(frame.record()->minTrackHeight, 150);
  EXPECT_EQ(frame.record()->maxTrackWidth, GetSystemMetrics(SM_CXSCREEN));
  // A second set-up changes nothing.
  EXPECT_EQ(skinFrame(window, 40), frame.index());
  EXPECT_EQ(skinWindowCount(), count);
  EXPECT_EQ(frame.record()->captionHeight, 25);
}

TEST_F(FrameGeometryTest, HitTestsOfTheButtonsAndTheStrip) {
  SkinnedFrame frame;
  const int index = frame.index();
  struct Hit {
    int x, y, button;
  };
  // Hit rectangles are exclusive at both ends: 369..395, 396..422, 423..463; y 1..19.
  const Hit hits[] = {{369, 10, 0}, {370, 10, 1}, {394, 10, 1}, {395, 10, 0}, {396, 10, 0},
                      {397, 10, 2}, {424, 10, 3}, {460, 10, 3}, {380, 1, 0},  {380, 2, 1},
                      {380, 18, 1}, {380, 19, 0}, {366, 10, 0}, {200, 10, 0}};
  // Buttons are numbered from 1, left to right, and 0 means none. The rectangle at 369 is 26 wide,
  // so 370 to 394 hit button 1, while 395 and 396 lie on the borders of two neighbours and hit
  // neither.
  for (const Hit& h : hits)
    EXPECT_EQ(hitCaptionButton(index, h.x, h.y), h.button) << h.x << "," << h.y;
  struct Strip {
    int x, y;
    bool inside;
  };
  // Unlike the hit rectangles, the strip includes its borders and reaches 2 pixels further left:
  // with stripX 367 and width 95 it takes x from 365 to 462, and y from 0 to 22.
  const Strip strip[] = {{365, 5, true},  {364, 5, false},  {462, 5, true},   {463, 5, false},
                         {400, 22, true}, {400, 23, false}, {400, -1, false}, {400, 0, true}};
  for (const Strip& s : strip)
    EXPECT_EQ(inButtonStrip(index, MAKELPARAM(s.x, s.y)), s.inside) << s.x << "," << s.y;
}

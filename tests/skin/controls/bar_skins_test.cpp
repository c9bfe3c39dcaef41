// Progress bars, track bars and up-downs painted whole by the skin: how much of a progress bar is
// filled, the track bar's knob growing under the pointer, and the halves of an up-down.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/controls/bar_skins.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

class BarSkinsTest : public SkinnedGroupTest {};

// The pixels along the middle of a bar, across its length.
std::vector<COLORREF> middleLine(HWND bar, bool vertical) {
  // The client origin is always (0, 0), so right and bottom are the width and height, and index i
  // of the result is the pixel i from the left or the top.
  RECT client{};
  GetClientRect(bar, &client);
  std::vector<COLORREF> line;
  const int length = vertical ? client.bottom : client.right;
  for (int i = 0; i < length; ++i)
    line.push_back(vertical ? screenPixel(bar, client.right / 2, i)
                            : screenPixel(bar, i, client.bottom / 2));
  return line;
}

void setPosition(HWND bar, int position) {
  SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // Sends any pending WM_PAINT now, so the pixels read next belong to the new position.
  UpdateWindow(bar);
}

}  // namespace

// Each bar is read twice, at the bottom of its range and at the tested position, and compared
// pixel by pixel with itself. No track or fill colour has to be written into the test.
TEST_F(BarSkinsTest, AProgressBarFillsItsShareOfTheTrack) {
  struct Case {
    const char* name;
    bool vertical;
    int low, high, position;
    // The share of the range, not of the maximum: 50 to 150 at position 100 gives (100 - 50) /
    // (150 - 50) = 50 percent.
    int filledPercent;
  };
  const Case cases[] = {
      {"position 0 shows only the track", false, 0, 100, 0, 0},
      {"half way", false, 0, 100, 50, 50},
      {"the maximum fills the track", false, 0, 100, 100, 100},
      {"an empty range shows only the track", false, 5, 5, 5, 0},
      {"a range that starts above 0", false, 50, 150, 100, 50},
      {"a vertical bar fills from the bottom", true, 0, 100, 25, 25},
  };
  std::vector<HWND> bars;
  int x = 8;
  for (const Case& c : cases) {
    bars.push_back(
        c.vertical ? add(PROGRESS_CLASSA, PBS_VERTICAL, x, 16, 16, 200)
                   : add(PROGRESS_CLASSA, 0, x, 16 + 24 * static_cast<int>(bars.size()), 300, 16));
    SendMessageA(bars.back(), PBM_SETRANGE32, static_cast<WPARAM>(c.low), c.high);
    if (c.vertical) x += 24;
  }
  // The vertical case must stay last, as this moves the last bar. It was created at x 8, over the
  // stacked horizontal bars; these end at 8 + 300 = 308, so x 320 is clear of them.
  MoveWindow(bars.back(), 320, 16, 16, 200, TRUE);
  skinGroup();
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const HWND bar = bars[i];
    setPosition(bar, c.low);
    const std::vector<COLORREF> empty = middleLine(bar, c.vertical);
    setPosition(bar, c.position);
    const std::vector<COLORREF> shown = middleLine(bar, c.vertical);
    const int length = static_cast<int>(shown.size());
    // Half of a length of 300 gives 150: pixels 3 to 146 must be filled, 152 to 296 must be track,
    // and 147 to 151 around the edge are left unchecked, as are three pixels at each end.
    const int filled = length * c.filledPercent / 100;
    // The filled part starts at the left, or at the bottom of a vertical bar.
    const auto along = [&](int i) { return c.vertical ? length - 1 - i : i; };
    for (int i = 3; i < length - 3; ++i) {
      const bool inFill = i < filled - 3;
      const bool inTrack = i > filled + 1;
      const COLORREF now = shown[static_cast<std::size_t>(along(i))];
      const COLORREF before = empty[static_cast<std::size_t>(along(i))];
      if (inFill) {
        EXPECT_GT(colourDistance(now, before), 10) << "pixel " << i << " not filled";
      }
      if (inTrack) {
        EXPECT_EQ(now, before) << "pixel " << i << " filled";
      }
    }
  }
}

TEST_F(BarSkinsTest, TheTrackBarKnobGrowsUnderThePointer) {
  const HWND trackBar = add(TRACKBAR_CLASSA, TBS_NOTICKS, 8, 16, 200, 30);
  SendMessageA(trackBar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageA(trackBar, TBM_SETPOS, TRUE, 50);
  skinGroup();
  RECT thumb{}, channel{};
  SendMessageA(trackBar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageA(trackBar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  // The thumb gives the knob's place along the bar, the channel its height, so the probe follows
  // the control's own layout.
  const int centreX = (thumb.left + thumb.right) / 2;
  const int centreY = (channel.top + channel.bottom) / 2;
  // Four pixels from the centre: outside a knob of 6, inside one of 11.
  const auto probe = [&] { return screenPixel(trackBar, centreX, centreY - 4); };
  // Taken before any pointer message: the resting look, which must return exactly after
  // WM_MOUSELEAVE.
  const COLORREF small = probe();
  const COLORREF centre = screenPixel(trackBar, centreX, centreY);
  EXPECT_GT(red(centre) + green(centre) + blue(centre), 3 * 200);  // the white knob

  SendMessageA(trackBar, WM_MOUSEMOVE, 0, MAKELPARAM(centreX, centreY));
  const COLORREF large = probe();
  EXPECT_GT(red(large) + green(large) + blue(large), red(small) + green(small) + blue(small) + 60);
  EXPECT_EQ(record().hot.hotKind, kHotTrackBar);

  SendMessageA(trackBar, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(probe(), small);
}

TEST_F(BarSkinsTest, UpDownHalvesLightUpUnderThePointerAndWhenPressed) {
  const HWND upDown = add(UPDOWN_CLASSA, 0, 8, 16, 20, 40);
  skinGroup();
  // Both points lie at x 4, away from the pointer at x 10, and one falls in each 20 pixel half of
  // the 40 pixel control.
  const POINT topPoint{4, 6}, bottomPoint{4, 33};
  const auto top = [&] { return screenPixel(upDown, topPoint.x, topPoint.y); };
  const auto bottom = [&] { return screenPixel(upDown, bottomPoint.x, bottomPoint.y); };
  const COLORREF restingTop = top(), restingBottom = bottom();

  SendMessageA(upDown, WM_MOUSEMOVE, 0, MAKELPARAM(10, 8));
  UpdateWindow(upDown);
  const COLORREF hoveredTop = top();
  EXPECT_NE(hoveredTop, restingTop);
  EXPECT_EQ(bottom(), restingBottom);

  // The pointer crosses straight from the upper half to the lower with no WM_MOUSELEAVE between,
  // so this move alone must also put the upper half back to rest.
  SendMessageA(upDown, WM_MOUSEMOVE, 0, MAKELPARAM(10, 30));
  UpdateWindow(upDown);
  const COLORREF hoveredBottom = bottom();
  EXPECT_NE(hoveredBottom, restingBottom);
  EXPECT_EQ(top(), restingTop);

  SendMessageA(upDown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30));
  UpdateWindow(upDown);
  // Pressed must differ from hovered as well as from resting, or a press would not show under the
  // pointer.
  EXPECT_NE(bottom(), hoveredBottom);
  EXPECT_NE(bottom(), restingBottom);
  EXPECT_EQ(top(), restingTop);
  SendMessageA(upDown, WM_LBUTTONUP, 0, MAKELPARAM(10, 30));
  // Drops any mouse capture the press left on this thread. The pointer was last reported over the
  // lower half, so the hovered look is due, not the resting one.
  ReleaseCapture();
  UpdateWindow(upDown);
  EXPECT_EQ(bottom(), hoveredBottom);

  SendMessageA(upDown, WM_MOUSELEAVE, 0, 0);
  UpdateWindow(upDown);
  EXPECT_EQ(top(), restingTop);
  EXPECT_EQ(bottom(), restingBottom);
  // The split of the 40 pixel height: y 20 still counts as the upper half, 0, and y 21 is the
  // first row of the lower, 1.
  EXPECT_EQ(upDownHalfAt(frame.index(), 1, POINT{10, 21}), 1);
  EXPECT_EQ(upDownHalfAt(frame.index(), 1, POINT{10, 20}), 0);
}

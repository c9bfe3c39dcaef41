// Scroll covers over an edit box's scroll bars: placed exactly over the bars, following the box,
// painted with track, thumb and arrows, and lit where the pointer is.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "skin/controls/scroll_cover.h"
#include "skin/core/window_props.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

// Adds a scrolling edit box to the skinned group. The box is filled before skinGroup runs, so its
// bars already have something to scroll when the covers are made.
class ScrollCoverTest : public SkinnedGroupTest {
 protected:
  void SetUp() override {
    SkinnedGroupTest::SetUp();
    std::string text;
    // Forty lines cannot fit in a box 160 pixels high, so the vertical bar has a range and a
    // thumb.
    for (int i = 1; i <= 40; ++i)
      text += "第 " + std::to_string(i) + " 行：http://velvora.test/playlist/1001/mv/" +
              std::to_string(i * 37) + "\r\n";
    edit = add("Edit", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 8, 16, 300, 160, text.c_str(),
               WS_EX_CLIENTEDGE);
    skinGroup();
  }
  // Looks the covers up afresh on each call and dereferences the result unchecked, so it is valid
  // only once the edit box has been skinned.
  ScrollCovers& covers() { return *scrollCoversOf(edit); }

  HWND edit = nullptr;
};

// The size field must be filled in before the call. The rectangle comes back in screen
// coordinates, so it can be compared directly with windowRect.
RECT barRect(HWND control, LONG object) {
  SCROLLBARINFO info{sizeof info};
  GetScrollBarInfo(control, object, &info);
  return info.rcScrollBar;
}

RECT windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// A point of a cover in screen coordinates.
LPARAM screenPoint(HWND cover, POINT point) {
  const RECT rect = windowRect(cover);
  return MAKELPARAM(rect.left + point.x, rect.top + point.y);
}

// Halves are rounded towards zero: a rectangle from (0, 20) to (17, 41) gives (8, 30).
POINT centreOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool sameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Walks down the z-order from `upper`. Only siblings are visited, so windows with different
// parents give false.
bool isAbove(HWND upper, HWND lower) {
  for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
    if (next == lower) return true;
  }
  return false;
}

}  // namespace

TEST_F(ScrollCoverTest, CoversLieExactlyOverTheBarsAndFollowTheBox) {
  // The handles are copied once, so the later checks require these same windows to follow the box,
  // not replacements.
  const HWND vertical = covers().verticalCover, horizontal = covers().horizontalCover;
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  for (const HWND cover : {vertical, horizontal}) {
    EXPECT_TRUE(IsWindowVisible(cover));
    EXPECT_FALSE(IsWindowEnabled(cover));  // the pointer reaches the real bar underneath
    // The cover is a sibling of the edit box, which the z-order check below depends on.
    EXPECT_EQ(GetParent(cover), group);
    EXPECT_EQ(readPropAs<HWND>(cover, prop::kCoveredControl), edit);
    EXPECT_EQ(readProp(cover, prop::kOwnerIndex), frame.index());
    EXPECT_TRUE(isAbove(cover, edit));
  }
  EXPECT_TRUE(sameRect(windowRect(vertical), barRect(edit, OBJID_VSCROLL)));
  EXPECT_TRUE(sameRect(windowRect(horizontal), barRect(edit, OBJID_HSCROLL)));

  // Position and size both change, so a cover that followed only one of them would fail.
  // SWP_NOZORDER leaves the box beneath its covers.
  SetWindowPos(edit, nullptr, 20, 30, 360, 220, SWP_NOZORDER | SWP_NOACTIVATE);
  testsupport::pumpMessages();
  EXPECT_TRUE(sameRect(windowRect(vertical), barRect(edit, OBJID_VSCROLL)));
  EXPECT_TRUE(sameRect(windowRect(horizontal), barRect(edit, OBJID_HSCROLL)));
  EXPECT_EQ(windowRect(vertical).bottom - windowRect(vertical).top,
            barRect(edit, OBJID_VSCROLL).bottom - barRect(edit, OBJID_VSCROLL).top);

  // No messages are pumped here: the covers must be hidden and shown within the ShowWindow calls
  // themselves.
  ShowWindow(edit, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(vertical));
  EXPECT_FALSE(IsWindowVisible(horizontal));
  ShowWindow(edit, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(vertical));
}

TEST_F(ScrollCoverTest, CoversShowTrackThumbAndArrows) {
  const HWND cover = covers().verticalCover;
  // A reference, so it follows later changes to the parts. Entries 0 and 1 are the arrows and 2 is
  // the thumb.
  const ScrollParts& parts = covers().verticalParts;
  // The arrows carry their dark glyphs; the system bar is not what shows.
  EXPECT_GT(inkPixels(cover, parts[0]), 5);
  EXPECT_GT(inkPixels(cover, parts[1]), 5);
  // Copied, unlike `parts`, so that it keeps the starting place while scrolling moves the live
  // thumb.
  const RECT thumb = parts[2];
  ASSERT_GT(thumb.bottom - thumb.top, 4);
  const POINT thumbCentre = centreOf(thumb);
  // Six pixels below the thumb. The box is still scrolled to the top, so the track continues
  // there: a thumb from 17 to 40 would give y = 46.
  const POINT trackPoint{thumbCentre.x, thumb.bottom + 6};
  const COLORREF withThumb = screenPixel(cover, thumbCentre.x, thumbCentre.y);
  const COLORREF track = screenPixel(cover, trackPoint.x, trackPoint.y);

  // Scrolling moves the thumb.
  SendMessageA(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(covers().verticalParts[2].top, thumb.top);
  SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
  // The thumb must return exactly, because the checks below read pixels at its original place.
  EXPECT_EQ(covers().verticalParts[2].top, thumb.top);

  // An unavailable bar keeps its track and arrows but has no thumb.
  EnableScrollBar(edit, SB_VERT, ESB_DISABLE_BOTH);
  // Painted by a direct call, so the cover's pixels are current when they are read next.
  paintVerticalScrollBar(edit, kScrollNone);
  EXPECT_EQ(screenPixel(cover, trackPoint.x, trackPoint.y), track);
  EXPECT_NE(screenPixel(cover, thumbCentre.x, thumbCentre.y), withThumb);
  EXPECT_GT(inkPixels(cover, parts[0]), 5);
}

TEST_F(ScrollCoverTest, ThePartUnderThePointerIsLit) {
  const HWND cover = covers().verticalCover;
  const POINT thumb = centreOf(covers().verticalParts[2]);
  const POINT arrow{3, 8};
  const COLORREF plainThumb = screenPixel(cover, thumb.x, thumb.y);
  const COLORREF plainArrow = screenPixel(cover, arrow.x, arrow.y);
  // The hit test takes screen coordinates, the same form in which WM_NCMOUSEMOVE carries the
  // pointer.
  EXPECT_EQ(hitScrollPart(
                edit, POINT{LOWORD(screenPoint(cover, thumb)), HIWORD(screenPoint(cover, thumb))},
                ScrollOrientation::Vertical),
            kScrollThumb);

  // Sent to the edit box, not the cover: the cover is disabled, so real pointer messages reach the
  // box too.
  SendMessageA(edit, WM_NCMOUSEMOVE, HTVSCROLL, screenPoint(cover, thumb));
  const COLORREF litThumb = screenPixel(cover, thumb.x, thumb.y);
  EXPECT_GT(red(litThumb) + green(litThumb) + blue(litThumb),
            red(plainThumb) + green(plainThumb) + blue(plainThumb));
  EXPECT_EQ(screenPixel(cover, arrow.x, arrow.y), plainArrow);

  // Moving to the arrow must light it and also put the thumb back to its exact plain colour.
  SendMessageA(edit, WM_NCMOUSEMOVE, HTVSCROLL, screenPoint(cover, arrow));
  EXPECT_NE(screenPixel(cover, arrow.x, arrow.y), plainArrow);
  EXPECT_EQ(screenPixel(cover, thumb.x, thumb.y), plainThumb);
}

TEST_F(ScrollCoverTest, TheSystemNeverDrawsItsBarOverACover) {
  const HWND cover = covers().verticalCover;
  const POINT arrow{3, 8};
  // One pixel of the top arrow serves as the witness: it must keep this colour through each action
  // that could make the system redraw its bar.
  const COLORREF painted = screenPixel(cover, arrow.x, arrow.y);
  // Frame repaints, scrolling by the keyboard and the wheel, text changes.
  paintNow(frame.window());
  EXPECT_EQ(screenPixel(cover, arrow.x, arrow.y), painted);
  SendMessageA(edit, WM_KEYDOWN, VK_NEXT, 0);
  testsupport::pumpMessages();
  EXPECT_EQ(screenPixel(cover, arrow.x, arrow.y), painted);
  SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  testsupport::pumpMessages();
  EXPECT_EQ(screenPixel(cover, arrow.x, arrow.y), painted);
  // One short line leaves nothing to scroll. The arrow must still be drawn, so its ink is counted
  // instead of one pixel being compared.
  SetWindowTextA(edit, "短");
  testsupport::pumpMessages();
  EXPECT_GT(inkPixels(cover, covers().verticalParts[0]), 5);
}

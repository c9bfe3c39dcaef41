// Group boxes and tab controls drawn by the skin on a test window whose back buffer holds a known
// pattern: frame and caption placement, the tab strip on every side, and when a container draws
// itself afresh or only copies its last image.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skin/controls/container_paint.h"
#include "skin/controls/control_dispatch.h"
#include "skin/controls/label_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

// Checks the skin's drawing by reading pixels and whole control images back from the frame
// window's composite, and in several tests from the screen too. A test adds a control to the
// frame, registers it with skinContainer, paints it through repaint and compares the result with
// the pattern colour at that spot, or with that colour blended towards black or white. The flags
// active, moving and sizing in the window's record and repaint in a container steer whether a
// paint draws or copies, so tests set them by hand before the message under test.
constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF;

class ContainerPaintTest : public testing::Test {
 protected:
  // The frame is a member of the fixture, so its window already exists when this runs. A wash
  // alpha of 0 leaves out the white wash, which keeps the expected colours down to pattern plus
  // line.
  void SetUp() override {
    ensureSkinModule();
    setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    answerParentProtocol(frame.window());
  }
  SkinWindowRecord& record() { return *skinRecordAt(frame.index()); }
  ContainerSkin& containerOf(HWND window) {
    // findRecord counts from 1, hence the minus one. The result is used as an index without a
    // check, so the window must already have been given to skinContainer. The lookup is repeated
    // on each call, so no reference has to outlive a change to the vector.
    return record().containers[findRecord(record().containers, window) - 1];
  }
  // Paints the control through its own WM_PAINT.
  static void repaint(HWND control, bool erase = false) {
    // UpdateWindow sends WM_PAINT at once, but only if the control has an update region, so the
    // whole client area is invalidated first. With erase set the control also receives
    // WM_ERASEBKGND, the message that decides between drawing and copying.
    InvalidateRect(control, nullptr, erase);
    UpdateWindow(control);
  }
  TestFrame frame{420, 320};
};

// Blended line colours may be off by a rounding step and get this slack; pixels that should not
// have been touched are compared with EXPECT_EQ instead.
bool closeTo(COLORREF actual, COLORREF expected, int tolerance = 3) {
  return colourDistance(actual, expected) <= tolerance;
}

// Both ends are inclusive, and -1 means that no pixel has been found yet.
struct Span {
  int first = -1, last = -1;
};

}  // namespace

TEST_F(ContainerPaintTest, GroupBoxFrameIsDrawnOnTheSkinBehindIt) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 120, "");
  skinContainer(group, ContainerOptions{.alpha = 0});
  repaint(group);
  // Outer line black at 40, inner line white at 90, both on the left edge; outside the rounded
  // corner and inside the body the skin shows through untouched.
  EXPECT_TRUE(
      closeTo(compositeAt(frame.window(), 20, 90), blend(patternColour(20, 90), kBlack, 40)));
  EXPECT_TRUE(
      closeTo(compositeAt(frame.window(), 21, 90), blend(patternColour(21, 90), kWhite, 90)));
  EXPECT_EQ(compositeAt(frame.window(), 20, 31), patternColour(20, 31));
  EXPECT_EQ(compositeAt(frame.window(), 120, 90), patternColour(120, 90));
  // An empty caption leaves the top line whole.
  EXPECT_TRUE(
      closeTo(compositeAt(frame.window(), 120, 35), blend(patternColour(120, 35), kBlack, 40)));
  // Drawing goes through the composite to the screen, so after a complete paint both must hold the
  // same image. The paint also has to clear the repaint flag, or every later one would draw in
  // full again.
  EXPECT_EQ(screenImage(group), compositeImage(group));
  EXPECT_FALSE(containerOf(group).repaint);
}

TEST_F(ContainerPaintTest, CaptionSitsByItsAlignmentStyle) {
  constexpr int kLeft = 10, kTop = 150, kWidth = 200;
  struct Case {
    DWORD style;
    const char* name;
  };
  // BS_CENTER is the bits of BS_LEFT and BS_RIGHT together, so the styles have to be told apart by
  // equality and not by testing one bit. A group box with neither bit is expected to end up on the
  // right, just like one with BS_RIGHT alone.
  const Case cases[] = {
      {BS_LEFT, "left"}, {BS_CENTER, "centre"}, {0, "neither"}, {BS_RIGHT, "right only"}};
  for (const Case& c : cases) {
    const HWND group =
        frame.addChild("Button", BS_GROUPBOX | c.style, kLeft, kTop, kWidth, 100, "分析结果");
    skinContainer(group, ContainerOptions{.alpha = 0});
    repaint(group);
    // The frame's top line (row 5) is opened where the caption stands.
    Span gap;
    // Six pixels are skipped at each end to stay clear of the rounded corners, so x runs from 6 to
    // 193 for the width of 200.
    for (int x = 6; x < kWidth - 6; ++x) {
      const COLORREF line = blend(patternColour(kLeft + x, kTop + 5), kBlack, 40);
      // A pixel that still matches the frame line is not part of the gap. The first mismatch fixes
      // the start, and each later one moves the end, so matching pixels between two mismatches
      // count as gap too.
      if (closeTo(compositeAt(frame.window(), kLeft + x, kTop + 5), line, 2)) continue;
      if (gap.first < 0) gap.first = x;
      gap.last = x;
    }
    ASSERT_GE(gap.first, 0) << c.name;
    // The text is measured in the control's own font, since the width of the opening must equal
    // the width of the caption exactly, with no padding on either side.
    const int textWidth = measureTextWidth("分析结果", readControlFont(group));
    EXPECT_EQ(gap.last - gap.first + 1, textWidth) << c.name;
    if (c.style == BS_LEFT) {
      EXPECT_EQ(gap.first, 10) << c.name;
    } else if (c.style == BS_CENTER) {
      EXPECT_EQ(gap.first, (kWidth - textWidth) / 2) << c.name;
    } else {
      // The margin is 10 pixels on either side. For a width of 200 a right-hand caption has its
      // last pixel at 189, while a left-hand one starts at 10.
      EXPECT_EQ(gap.last, kWidth - 10 - 1) << c.name;
    }
    // The next case puts its group box at the same place, so this one has to go first.
    DestroyWindow(group);
  }
}

TEST_F(ContainerPaintTest, ANewCaptionIsDrawnEvenInAnInactiveWindow) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX | BS_LEFT, 20, 30, 300, 120, "地址");
  skinContainer(group, ContainerOptions{.alpha = 0});
  repaint(group);
  // In an inactive window an erase leads to a mere copy of the last image. The test only proves
  // something in that state, because there the new caption must force the drawing itself.
  ASSERT_FALSE(record().active);
  const std::vector<COLORREF> before = compositeImage(group);
  SetWindowTextA(group, "链接解析中，请稍候...");
  // Nothing is invalidated here on purpose: the caption change alone must have painted the box or
  // left it an update region, otherwise this call does nothing.
  UpdateWindow(group);
  const std::vector<COLORREF> shown = compositeImage(group);
  EXPECT_NE(shown, before);
  // Forces a full drawing as the reference. If the caption change had redrawn only part of the
  // box, such as the new text over the old opening, the two images would differ.
  containerOf(group).repaint = true;
  repaint(group);
  EXPECT_EQ(compositeImage(group), shown) << "the caption change drew a full repaint";
  EXPECT_EQ(screenImage(group), shown);
}

TEST_F(ContainerPaintTest, ErasingDecidesBetweenAFullRepaintAndACopy) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 120, "组");
  skinContainer(group, ContainerOptions{.alpha = 0});
  const HWND label = frame.addChild("Static", SS_LEFT, 20, 200, 100, 16, "标签");
  ASSERT_TRUE(skinLabel(label));
  struct Case {
    bool moving, sizing, active;
    bool containerRepaints, labelRepaints;
  };
  // In these rows a container is marked only when the window is active and not moving. A label is
  // also marked when moving and sizing are set together, active or not: the fourth row gives false
  // for the container and true for the label, while moving alone, as in the third, marks neither.
  const Case cases[] = {
      {false, false, true, true, true},   {false, false, false, false, false},
      {true, false, true, false, false},  {true, true, true, false, true},
      {false, true, false, false, false}, {true, true, false, false, true},
  };
  for (const Case& c : cases) {
    record().moving = c.moving;
    record().sizing = c.sizing;
    record().active = c.active;
    // Both flags are cleared before each case, since an erase may set them but does not take them
    // back, as the end of this test shows for the container.
    containerOf(group).repaint = false;
    record().labels[0].needsRepaint = false;
    const HDC dc = GetDC(group);
    // A result of 1 tells the system that the background has been dealt with, so it does not fill
    // it with the class brush.
    EXPECT_EQ(SendMessageA(group, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    ReleaseDC(group, dc);
    SendMessageA(label, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(label)), 0);
    EXPECT_EQ(containerOf(group).repaint, c.containerRepaints) << c.moving << c.sizing << c.active;
    EXPECT_EQ(record().labels[0].needsRepaint, c.labelRepaints) << c.moving << c.sizing << c.active;
  }
  // A container that must repaint keeps that whatever the erase finds.
  record().moving = record().sizing = record().active = false;
  // The window is now in the state of the second row, where an erase asks for nothing. The request
  // made earlier must survive it, or a pending change would be lost to a copy.
  containerOf(group).repaint = true;
  SendMessageA(group, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(group)), 0);
  EXPECT_TRUE(containerOf(group).repaint);
}

TEST_F(ContainerPaintTest, AnInactiveWindowsContainerOnlyCopiesItsLastImage) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 120, "组");
  skinContainer(group, ContainerOptions{.alpha = 0});
  repaint(group);
  const std::vector<COLORREF> painted = compositeImage(group);
  // Something else has since been presented where the group box lies.
  const HBRUSH marker = CreateSolidBrush(0x00FF00);
  RECT place{20, 30, 220, 150};
  // The green goes straight into the composite, past the container, and covers exactly the group
  // box: 20 + 200 and 30 + 120 give the corner 220, 150. Whether it is still there after a paint
  // tells a copy from a drawing.
  FillRect(record().presentDc.get(), &place, marker);
  DeleteObject(marker);

  record().active = false;
  // The erase flag matters here, for it is the erase in an active window that asks for the full
  // drawing; the two halves of the test differ only in the active flag.
  repaint(group, true);
  EXPECT_EQ(screenImage(group), compositeImage(group));
  EXPECT_EQ(compositeAt(frame.window(), 100, 80), 0x00FF00u) << "inactive: copied, not drawn";

  record().active = true;
  repaint(group, true);
  EXPECT_EQ(compositeImage(group), painted) << "active: drawn afresh";
  EXPECT_EQ(screenImage(group), painted);
}

TEST_F(ContainerPaintTest, AMovingContainerMarksTheWholeWindowForRepaint) {
  const HWND moved = frame.addChild("Button", BS_GROUPBOX, 20, 30, 150, 100, "甲");
  const HWND other = frame.addChild("Button", BS_GROUPBOX, 200, 30, 150, 100, "乙");
  skinContainer(moved, ContainerOptions{.alpha = 0});
  skinContainer(other, ContainerOptions{.alpha = 0});
  const HWND label = frame.addChild("Static", SS_LEFT, 20, 200, 100, 16, "标签");
  ASSERT_TRUE(skinLabel(label));
  repaint(moved);
  repaint(other);
  record().labels[0].needsRepaint = false;
  record().toolbars[0].dirty = false;
  // Guards the checks below: the second box must have finished its own paint, so that a flag found
  // set later can only come from moving the first.
  ASSERT_FALSE(containerOf(other).repaint);
  // Passing FALSE keeps the move from repainting the box, so the flags can be read before a paint
  // clears them.
  MoveWindow(moved, 24, 34, 150, 100, FALSE);
  EXPECT_TRUE(containerOf(moved).repaint);
  EXPECT_TRUE(containerOf(other).repaint);
  EXPECT_TRUE(containerOf(other).backgroundChanged);
  EXPECT_TRUE(record().labels[0].needsRepaint);
  // Only the containers when asked so.
  record().labels[0].needsRepaint = false;
  // With true as the second argument the labels are left out, so the flag just cleared has to stay
  // clear.
  markWindowForRepaint(frame.window(), true);
  EXPECT_FALSE(record().labels[0].needsRepaint);
}

TEST_F(ContainerPaintTest, AFramedContainerGetsAPlainRoundedFrame) {
  const HWND host = frame.addChild("Static", 0, 20, 30, 200, 120, "");
  // The extra value of 1 asks for a frame on a window that is no group box. Its inner white line
  // is blended at 100, where a group box uses 90.
  skinContainer(host, ContainerOptions{.alpha = 0, .extra = 1});
  repaint(host);
  EXPECT_TRUE(
      closeTo(compositeAt(frame.window(), 20, 90), blend(patternColour(20, 90), kBlack, 40)));
  EXPECT_TRUE(
      closeTo(compositeAt(frame.window(), 21, 90), blend(patternColour(21, 90), kWhite, 100)));
  EXPECT_EQ(compositeAt(frame.window(), 120, 90), patternColour(120, 90));
}

namespace {

// Pairs a tab control style with the side on which its strip is expected.
struct TabCase {
  DWORD style;
  int side;
  const char* name;
};

// The pixel on the page frame's line facing the strip, level with the middle of an item.
POINT pageLineBeside(HWND tab, int side, int item) {
  RECT r{};
  SendMessageA(tab, TCM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // The right and bottom of an item are exclusive. For a strip on top, r.bottom is therefore
  // already the first row past the item, while for one at the bottom the neighbouring row is r.top
  // - 1; left and right work the same way with columns.
  switch (side) {
    case kTabBottom:
      return {cx, r.top - 1};
    case kTabLeft:
      return {r.right, cy};
    case kTabRight:
      return {r.left - 1, cy};
    default:
      return {cx, r.bottom};
  }
}

// Bounding box of the pixels of an item that differ between two images of the tab control.
RECT inkBox(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width,
            const RECT& item) {
  // The box starts inside out, so the first differing pixel sets all four sides. If nothing
  // differs, left stays greater than right, which the caller's ASSERT_LT catches. The final sides
  // are inclusive.
  RECT box{item.right, item.bottom, item.left - 1, item.top - 1};
  for (int y = item.top; y < item.bottom; ++y)
    for (int x = item.left; x < item.right; ++x) {
      // The images are stored row by row, so width must be that of the whole control and not of
      // the item, and the item must lie inside the image.
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if (a[i] == b[i]) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  return box;
}

void setTabTexts(HWND tab, const char* text) {
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    // The structure wants a non-const pointer, but setting an item only reads the text.
    item.pszText = const_cast<char*>(text);
    SendMessageA(tab, TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

TEST_F(ContainerPaintTest, TabStripAndPageFrameOnEverySide) {
  // TCS_RIGHT and TCS_BOTTOM are the same bit; TCS_VERTICAL decides which is meant. The vertical
  // styles are valid only together with TCS_MULTILINE.
  const TabCase cases[] = {
      {0, kTabTop, "top"},
      {TCS_BOTTOM, kTabBottom, "bottom"},
      {TCS_VERTICAL | TCS_MULTILINE, kTabLeft, "left"},
      {TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, kTabRight, "right"},
  };
  for (const TabCase& c : cases) {
    const HWND tab = frame.addChild(WC_TABCONTROLA, c.style, 20, 20, 300, 240, "");
    for (int i = 0; i < 3; ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>("第一页面");
      SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(tab, TCM_SETCURSEL, 1, 0);
    skinContainer(tab, ContainerOptions{.alpha = 0});
    ASSERT_EQ(containerOf(tab).kind, kContainerTab);
    repaint(tab);
    // Item rectangles are relative to the tab control, which stands at 20, 20 in the frame, while
    // the composite and the pattern are read in frame coordinates.
    const auto at = [&](POINT p) { return compositeAt(frame.window(), 20 + p.x, 20 + p.y); };
    const auto skinAt = [&](POINT p) { return patternColour(20 + p.x, 20 + p.y); };
    // The page frame is open under the selected tab and closed under the others.
    const POINT underSelected = pageLineBeside(tab, c.side, 1);
    const POINT underOther = pageLineBeside(tab, c.side, 2);
    EXPECT_EQ(at(underSelected), skinAt(underSelected)) << c.name;
    EXPECT_NE(at(underOther), skinAt(underOther)) << c.name;
    // The page frame's far edge: black at 80.
    RECT client{};
    GetClientRect(tab, &client);
    POINT farEdge{};
    // The far edge lies opposite the strip and is sampled at its middle, away from the corners.
    // Client right and bottom are exclusive, hence the minus one.
    switch (c.side) {
      case kTabBottom:
        farEdge = {client.right / 2, 0};
        break;
      case kTabLeft:
        farEdge = {client.right - 1, client.bottom / 2};
        break;
      case kTabRight:
        farEdge = {0, client.bottom / 2};
        break;
      default:
        farEdge = {client.right / 2, client.bottom - 1};
        break;
    }
    EXPECT_TRUE(closeTo(at(farEdge), blend(skinAt(farEdge), kBlack, 80))) << c.name;

    // The captions run along the tabs: across for top and bottom, downwards for left and right.
    const std::vector<COLORREF> withText = compositeImage(tab);
    // Emptying the captions and drawing again gives a second image, and the pixels that changed
    // show where the text was. The repaint flag is set so that the control is drawn and not
    // copied.
    setTabTexts(tab, "");
    containerOf(tab).repaint = true;
    repaint(tab);
    const std::vector<COLORREF> withoutText = compositeImage(tab);
    RECT item{};
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const RECT ink = inkBox(withText, withoutText, client.right, item);
    ASSERT_LT(ink.left, ink.right) << c.name;
    // Only the longer side of the ink matters: wider than high means that the text runs across.
    const bool across = ink.right - ink.left > ink.bottom - ink.top;
    EXPECT_EQ(across, c.side == kTabTop || c.side == kTabBottom) << c.name;
    DestroyWindow(tab);
  }
}

TEST_F(ContainerPaintTest, ClickingAnotherTabOpensTheFrameUnderIt) {
  const HWND tab = frame.addChild(WC_TABCONTROLA, 0, 20, 20, 300, 200, "");
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("页面");
    SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  skinContainer(tab, ContainerOptions{.alpha = 0});
  repaint(tab);
  // As with the caption, an inactive window would only copy on an erase, so the selection change
  // has to bring about the new drawing.
  ASSERT_FALSE(record().active);
  const POINT underThird = pageLineBeside(tab, kTabTop, 2);
  EXPECT_NE(compositeAt(frame.window(), 20 + underThird.x, 20 + underThird.y),
            patternColour(20 + underThird.x, 20 + underThird.y));
  RECT third{};
  SendMessageA(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  const LPARAM at = MAKELPARAM((third.left + third.right) / 2, (third.top + third.bottom) / 2);
  // The click is posted and so arrives through the message queue, which is why the new selection
  // is awaited and not read at once.
  PostMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(tab, WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return SendMessageA(tab, TCM_GETCURSEL, 0, 0) == 2; }, 3000));
  UpdateWindow(tab);
  EXPECT_EQ(compositeAt(frame.window(), 20 + underThird.x, 20 + underThird.y),
            patternColour(20 + underThird.x, 20 + underThird.y));
  EXPECT_EQ(screenImage(tab), compositeImage(tab));
}

TEST_F(ContainerPaintTest, PaintingAContainerKeepsItsChildrensImages) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 120, "组");
  const HWND check = frame.addChild("Button", BS_AUTOCHECKBOX, 20, 40, 100, 24, "全选", group);
  // Skinning the group box also walks its children, so the check box needs no call of its own.
  skinContainer(group, ContainerOptions{.alpha = 0});
  repaint(group);
  repaint(check);
  const std::vector<COLORREF> box = compositeImage(check);
  // Makes sure that the check box really left an image, since comparing two blank ones would prove
  // nothing.
  ASSERT_NE(box, std::vector<COLORREF>(box.size(), patternColour(0, 0)));
  // The box is drawn afresh over an area that includes its child, without the child being painted
  // again. The child's pixels must come through both in the composite and on the screen.
  containerOf(group).repaint = true;
  repaint(group);
  EXPECT_EQ(compositeImage(check), box);
  EXPECT_EQ(screenImage(check), box);
}

TEST_F(ContainerPaintTest, PaintingLeavesNothingBehind) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 20, 30, 200, 120, "分析结果");
  const HWND tab = frame.addChild(WC_TABCONTROLA, 0, 20, 160, 300, 140, "");
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("页面");
  SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  skinContainer(group, ContainerOptions{.alpha = 0});
  // A back colour with a non-zero alpha makes this container blend its body too, so that path is
  // counted as well.
  skinContainer(tab, ContainerOptions{.backColour = 0x336699, .alpha = 120});
  repaint(group);
  repaint(tab);
  // Taken after one paint of each container, so that anything created once on first use is already
  // in the count and only what piles up per paint can make a difference.
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 50; ++i) {
    paintContainer(frame.index(), findRecord(record().containers, group));
    paintContainer(frame.index(), findRecord(record().containers, tab));
    paintTab(tab, nullptr, 0, true, kTabTop);
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

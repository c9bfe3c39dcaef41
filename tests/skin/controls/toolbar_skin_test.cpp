// A toolbar in a skinned window with a white skin: its registration, the look of each button
// state, separators, images and texts (greyed when disabled), the drop-down arrow, a state the
// program changes, and the accounting of a painter called many times.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/toolbar_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/support/controls_test_window.h"

namespace {

class ToolbarSkinTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
  ControlsTestWindow window{true};

  COLORREF shown(int x, int y) const { return window.shown(x, y); }
  template <typename Pick>
  int count(const RECT& area, Pick pick) const {
    return window.count(area, pick);
  }
  // Button `index`'s rectangle in the window's coordinates.
  RECT button(int index) const {
    RECT item{};
    SendMessageA(window.toolbar(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const RECT place = window.placeOf(window.toolbar());
    OffsetRect(&item, place.left, place.top);
    return item;
  }
  int indexOf(int command) const {
    return static_cast<int>(SendMessageA(window.toolbar(), TB_COMMANDTOINDEX, command, 0));
  }
  // The centre of a button's image (above its text).
  COLORREF imageCentre(int command) const {
    const RECT b = button(indexOf(command));
    return shown((b.left + b.right) / 2, b.top + 3 + 8);
  }
  RECT textArea(int command) const {
    const RECT b = button(indexOf(command));
    return RECT{b.left + 2, b.top + 3 + 16, b.right - 2, b.bottom - 2};
  }
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
bool isBlack(COLORREF c) { return red(c) < 60 && green(c) < 60 && blue(c) < 60; }
bool isMidGrey(COLORREF c) {
  return colourDistance(c, RGB(red(c), red(c), red(c))) < 12 && red(c) > 100 && red(c) < 200;
}
bool isRed(COLORREF c) { return red(c) > 200 && green(c) < 60 && blue(c) < 60; }
bool isLightGrey(COLORREF c) {
  return colourDistance(c, RGB(red(c), red(c), red(c))) < 12 && red(c) > 120;
}

}  // namespace

TEST_F(ToolbarSkinTest, IsRegisteredUnderTheToolbarNamesWithItsImageList) {
  const HWND toolbar = window.toolbar();
  SkinWindowRecord& record = *skinRecordAt(window.index());
  const int index = findRecord(record.toolbars, toolbar);
  ASSERT_NE(index, 0);
  EXPECT_EQ(readIndexProp(toolbar, prop::kToolbarIndex), index);
  EXPECT_EQ(readIndexProp(toolbar, prop::kToolbarOwnerIndex), window.index());
  EXPECT_NE(readProp(toolbar, prop::kToolbarPreviousProc), 0);
  EXPECT_EQ(readProp(toolbar, prop::kToolbarImages), SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(toolbar, GWLP_WNDPROC)), toolbarSkinProc);
}

TEST_F(ToolbarSkinTest, EachButtonStateHasItsLook) {
  const RECT normal = button(indexOf(kToolbarOpen));
  const RECT checked = button(indexOf(kToolbarChecked));
  const RECT pressed = button(indexOf(kToolbarPressed));
  const int middle = (normal.top + normal.bottom) / 2;
  // A plain button lays nothing under its image and text.
  EXPECT_EQ(shown(normal.left + 3, middle), kWhite);
  // Checked: a pale accent glow; pressed: darker at the top than at the bottom.
  const COLORREF checkedFace = shown(checked.left + 4, (checked.top + checked.bottom) / 2);
  EXPECT_NE(checkedFace, kWhite);
  EXPECT_GT(blue(checkedFace), red(checkedFace));
  const COLORREF pressedTop = shown(pressed.left + 4, pressed.top + 3);
  const COLORREF pressedBottom = shown(pressed.left + 4, pressed.bottom - 4);
  EXPECT_LT(red(pressedTop), red(pressedBottom));
  // Both are outlined (black at alpha 100 over the face).
  EXPECT_LT(red(shown(checked.left + 2, checked.top)), 190);
  EXPECT_LT(red(shown(pressed.left + 2, pressed.top)), 190);

  // The hot button gets its face once the toolbar says it is hot.
  SendMessageA(window.toolbar(), TB_SETHOTITEM, indexOf(kToolbarOpen), 0);
  window.repaint();
  const COLORREF hot = shown(normal.left + 4, middle);
  EXPECT_NE(hot, kWhite);
  EXPECT_GE(blue(hot), red(hot));
}

TEST_F(ToolbarSkinTest, SeparatorsAreADarkAndALightLine) {
  const RECT separator = button(kToolbarSeparatorIndex);
  ASSERT_GT(separator.right - separator.left, 2);
  const RECT column{separator.left, separator.top + 4, separator.right, separator.bottom - 4};
  EXPECT_GE(count(column, [](COLORREF c) { return red(c) < 170 && red(c) > 140; }),
            column.bottom - column.top);
}

TEST_F(ToolbarSkinTest, DisabledButtonsShowAGreyedImageAndGreyText) {
  EXPECT_TRUE(isRed(imageCentre(kToolbarOpen))) << std::hex << imageCentre(kToolbarOpen);
  EXPECT_TRUE(isLightGrey(imageCentre(kToolbarDisabled)))
      << std::hex << imageCentre(kToolbarDisabled);
  EXPECT_GT(count(textArea(kToolbarOpen), isBlack), 5);
  EXPECT_EQ(count(textArea(kToolbarDisabled), isBlack), 0);
  EXPECT_GT(count(textArea(kToolbarDisabled), isMidGrey), 5);
}

TEST_F(ToolbarSkinTest, ADropDownButtonHasItsArrowBesideItsContent) {
  const RECT more = button(indexOf(kToolbarMore));
  const RECT arrow{more.right - 12, more.top, more.right, more.bottom};
  EXPECT_GT(count(arrow, isBlack), 5);
}

TEST_F(ToolbarSkinTest, AStateTheProgramChangesShowsOnTheNextPaint) {
  // The window is not active, so no erase marks the toolbar for a full repaint.
  ASSERT_FALSE(skinRecordAt(window.index())->active);
  SendMessageA(window.toolbar(), TB_ENABLEBUTTON, kToolbarDisabled, TRUE);
  UpdateWindow(window.toolbar());
  EXPECT_TRUE(isRed(imageCentre(kToolbarDisabled))) << std::hex << imageCentre(kToolbarDisabled);
}

TEST_F(ToolbarSkinTest, PaintingAHundredTimesLeavesTheAccountingAtItsBaseline) {
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 100; ++i) paintToolbar(window.toolbar());
  EXPECT_EQ(SkinAccounting::now(), before);
}

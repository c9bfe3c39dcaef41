// Combo boxes of all three styles in a skinned window: the washed field and thin border, the drop
// button, the areas left to the edit and list children, focus and hover, the drop-down list's text,
// and the accounting of a painter called many times.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/combo_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/support/controls_test_window.h"
#include "support/wait.h"

namespace {

constexpr COLORREF kBlackOnWhite80 = RGB(175, 175, 175);  // black at alpha 80 over white

class ComboSkinTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    setSkinOptions(
        {.skinChildControls = true});  // no transparent backgrounds: the field is opaque white
  }
  ControlsTestWindow window;

  COLORREF shown(int x, int y) const { return window.shown(x, y); }
  template <typename Pick>
  int count(const RECT& area, Pick pick) const {
    return window.count(area, pick);
  }
  // A pixel of the combo's left border near its bottom, where no child lies over it.
  COLORREF border(HWND combo) const {
    const RECT place = window.placeOf(combo);
    return shown(place.left, place.bottom - 3);
  }
  RECT dropButton(HWND combo) const {
    COMBOBOXINFO info{sizeof info};
    GetComboBoxInfo(combo, &info);
    const RECT place = window.placeOf(combo);
    RECT b = info.rcButton;
    OffsetRect(&b, place.left, place.top);
    return b;
  }
};

bool isDark(COLORREF c) { return red(c) < 70 && green(c) < 70 && blue(c) < 70; }
// The skin accent (0xDDCA22: blue and green high, red low) laid over white.
bool isAccentTinted(COLORREF c) { return blue(c) > red(c) + 25 && green(c) > red(c) + 15; }

}  // namespace

TEST_F(ComboSkinTest, AllThreeStylesAreRegisteredAndDrawnWithAThinBorderOverWhite) {
  SkinWindowRecord& record = *skinRecordAt(window.index());
  for (HWND combo : {window.simpleCombo(), window.dropDownCombo(), window.dropListCombo()}) {
    EXPECT_NE(findRecord(record.combos, combo), 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(combo, GWLP_WNDPROC)), comboSkinProc);
    EXPECT_LE(colourDistance(border(combo), kBlackOnWhite80), 6) << std::hex << border(combo);
  }
  const RECT list = window.placeOf(window.dropListCombo());
  EXPECT_EQ(shown(list.left + 60, list.bottom - 3), RGB(255, 255, 255));
}

TEST_F(ComboSkinTest, DropDownStylesHaveARoundedTintedDropButtonWithAnArrow) {
  for (HWND combo : {window.dropDownCombo(), window.dropListCombo()}) {
    const RECT b = dropButton(combo);
    ASSERT_GT(b.right - b.left, 8);
    const RECT inner{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2};
    EXPECT_GT(count(inner, isAccentTinted), (inner.right - inner.left) * 2);
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    EXPECT_GT(count(RECT{cx - 4, cy - 3, cx + 4, cy + 3}, isDark), 6);
  }
}

TEST_F(ComboSkinTest, TheChildrenOfSimpleAndDropDownCombosAreLeftToThemselves) {
  // In the composite, the list of the simple combo and the edit of the drop-down combo still
  // show what lay there before: the combo keyed their areas out of its picture.
  for (HWND combo : {window.simpleCombo(), window.dropDownCombo()}) {
    const HWND child = FindWindowExA(combo, nullptr,
                                     combo == window.simpleCombo() ? "ComboLBox" : "Edit", nullptr);
    ASSERT_TRUE(child);
    const RECT place = window.placeOf(child);
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    EXPECT_EQ(shown(x, y), window.background(x, y));
  }
  // The simple combo has no drop button: the field below its list is plain white.
  const RECT simple = window.placeOf(window.simpleCombo());
  const RECT list =
      window.placeOf(FindWindowExA(window.simpleCombo(), nullptr, "ComboLBox", nullptr));
  const RECT field{simple.left + 1, list.bottom, simple.right - 1, simple.bottom - 1};
  ASSERT_GT(field.bottom - field.top, 2);
  EXPECT_EQ(count(field, [](COLORREF c) { return c != RGB(255, 255, 255); }), 0);
}

TEST_F(ComboSkinTest, FocusTurnsTheBorderAccentAndLosingItWaitsForTheNextPaint) {
  const HWND combo = window.dropListCombo();
  SendMessageA(combo, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(isAccentTinted(border(combo))) << std::hex << border(combo);
  SendMessageA(combo, WM_KILLFOCUS, 0, 0);
  EXPECT_TRUE(isAccentTinted(border(combo)));
  RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_LE(colourDistance(border(combo), kBlackOnWhite80), 6);
}

TEST_F(ComboSkinTest, HoverPaintsTheAccentBorderOnceAndLeavingRestoresIt) {
  const HWND combo = window.dropDownCombo();
  const RECT place = window.placeOf(combo);
  const RECT b = dropButton(combo);
  SendMessageA(combo, WM_MOUSEMOVE, 0, MAKELPARAM(b.left - place.left + 2, 4));
  EXPECT_TRUE(isAccentTinted(border(combo)));
  // The button's outline turns accent too (black at alpha 80 when not hovered).
  EXPECT_TRUE(isAccentTinted(shown(b.left, (b.top + b.bottom) / 2)));
  SendMessageA(combo, WM_MOUSELEAVE, 0, 0);
  EXPECT_LE(colourDistance(border(combo), kBlackOnWhite80), 6);
}

TEST_F(ComboSkinTest, ADropDownListShowsItsSelectedTextAndANewSelectionOnTheNextPaint) {
  const HWND combo = window.dropListCombo();
  const RECT place = window.placeOf(combo);
  const RECT text{place.left + 2, place.top + 3, place.left + 60, place.bottom - 3};
  EXPECT_GT(count(text, isDark), 10);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(count(text, isDark), 0);
}

TEST_F(ComboSkinTest, PaintingAHundredTimesLeavesTheAccountingAtItsBaseline) {
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 100; ++i) {
    for (HWND combo : {window.simpleCombo(), window.dropDownCombo(), window.dropListCombo()})
      paintComboBox(combo, i % 2 == 0, i % 3 == 0);
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

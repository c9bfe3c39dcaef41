// Push buttons, check boxes and radio buttons drawn by the skin, by pixels at known places of a
// test window whose back buffer holds a known pattern; and the messages that still reach their
// handlers.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/controls/button_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

// Counts BN_CLICKED and BN_DOUBLECLICKED from the children, then answers as a skinned parent.
int clicked = 0, doubleClicked = 0;
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clicked;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_DOUBLECLICKED) ++doubleClicked;
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, "QvCountingPrevious"));
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

class ButtonSkinTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
    answerParentProtocol(frame.window());
    SetPropA(frame.window(), "QvCountingPrevious",
             reinterpret_cast<HANDLE>(SetWindowLongPtrA(frame.window(), GWLP_WNDPROC,
                                                        reinterpret_cast<LONG_PTR>(countingProc))));
    clicked = doubleClicked = 0;
  }
  void TearDown() override { RemovePropA(frame.window(), "QvCountingPrevious"); }
  HWND add(DWORD style, const char* text, int x = 40, int y = 40, int width = 100,
           int height = 30) {
    return frame.addChild("Button", style, x, y, width, height, text);
  }
  // Check boxes and radio buttons rely on their parent being walked once.
  void skinAll() { skinChildControls(frame.index(), frame.window()); }
  // One button of each kind, skinned; the check box and radio button checked.
  struct Kinds {
    HWND button, check, radio;
  };
  Kinds addOneOfEachKind() {
    const Kinds kinds{add(BS_PUSHBUTTON, "按钮"), add(BS_AUTOCHECKBOX, "全选", 40, 80, 100, 24),
                      add(BS_AUTORADIOBUTTON, "单选", 40, 120, 100, 24)};
    skinAll();
    SendMessageA(kinds.check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(kinds.radio, BM_SETCHECK, BST_CHECKED, 0);
    return kinds;
  }
  static void repaint(HWND control) {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
  // The composite pixel at (x, y) of a control placed at (40, 40).
  COLORREF at(int x, int y) { return compositeAt(frame.window(), 40 + x, 40 + y); }
  TestFrame frame{300, 200};
};

// Brighter green and blue than red: tinted by the default accent 0xDDCA22.
bool accentTinted(COLORREF c) { return green(c) > red(c) + 8 && blue(c) > red(c) + 8; }

void setAccent(COLORREF accent) {
  setSkinTheme(SkinTheme{.backColour = 0x808080, .accentColour = static_cast<LONG>(accent)});
}

}  // namespace

TEST_F(ButtonSkinTest, PushButtonStatesByPixels) {
  const HWND button = add(BS_PUSHBUTTON, "批量解析");
  skinAll();
  ASSERT_EQ(GetWindowLongPtrA(button, GWL_STYLE) & 0xF, BS_OWNERDRAW);
  repaint(button);
  // Normal: the rounded corner leaves the skin, the body is lightened, the outline is dark.
  EXPECT_EQ(at(0, 0), patternColour(40, 40));
  const COLORREF normalBody = at(10, 15);
  EXPECT_GT(
      red(normalBody) + green(normalBody) + blue(normalBody),
      red(patternColour(50, 55)) + green(patternColour(50, 55)) + blue(patternColour(50, 55)));
  const std::vector<COLORREF> normal = compositeImage(button);
  EXPECT_EQ(screenImage(button), normal);

  // Hovered: tinted by the accent inside.
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
  const COLORREF hoveredBody = at(10, 15);
  EXPECT_NE(hoveredBody, normalBody);
  EXPECT_GT(blue(hoveredBody) - red(hoveredBody), blue(normalBody) - red(normalBody));
  EXPECT_EQ(screenImage(button), compositeImage(button));
  SendMessageA(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(compositeImage(button), normal);

  // Focused: a glow of the default accent just inside the outline.
  SendMessageA(button, WM_SETFOCUS, 0, 0);
  const COLORREF glow = at(1, 15);
  EXPECT_TRUE(accentTinted(glow)) << std::hex << glow;
  const std::vector<COLORREF> focused = compositeImage(button);
  EXPECT_NE(focused, normal);

  // Pressed: an inner rounded fill from the accent.
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_NE(at(50, 4), focused[4 * 100 + 50]);
  EXPECT_EQ(screenImage(button), compositeImage(button));
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(compositeImage(button), focused);
  SendMessageA(button, WM_KILLFOCUS, 0, 0);

  // Disabled: flat grey over the whole rectangle, corners included, and no hover.
  EnableWindow(button, FALSE);
  EXPECT_EQ(at(0, 0), 0xC0C0C0u);
  EXPECT_EQ(at(6, 15), 0xC0C0C0u);
  EXPECT_EQ(screenImage(button), compositeImage(button));
}

TEST_F(ButtonSkinTest, PushButtonTextIsCentredInBlack) {
  const HWND button = add(BS_PUSHBUTTON, "解析");
  skinAll();
  repaint(button);
  int inkLeft = 100, inkRight = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      const COLORREF c = at(x, y);
      if (red(c) + green(c) + blue(c) < 150) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
    }
  ASSERT_LT(inkLeft, inkRight);
  EXPECT_NEAR((inkLeft + inkRight) / 2.0, 50, 3);
}

TEST_F(ButtonSkinTest, HoverIsPaintedOncePerEntry) {
  const HWND button = add(BS_PUSHBUTTON, "单曲解析");
  skinAll();
  repaint(button);
  const std::vector<COLORREF> normal = compositeImage(button);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  const std::vector<COLORREF> hovered = compositeImage(button);
  ASSERT_NE(hovered, normal);
  // A mark where the button lies shows whether it is painted again.
  SkinWindowRecord& record = *skinRecordAt(frame.index());
  SetPixel(record.presentDc.get(), 40 + 10, 40 + 15, 0x00FF00);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(20, 12));
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(30, 14));
  EXPECT_EQ(at(10, 15), 0x00FF00u) << "moving inside the button paints nothing";
  SendMessageA(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(compositeImage(button), normal);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(compositeImage(button), hovered) << "a new entry paints the hover again";
  // A focused button left by the pointer shows its focus again.
  SendMessageA(button, WM_SETFOCUS, 0, 0);
  const std::vector<COLORREF> focused = compositeImage(button);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  SendMessageA(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(compositeImage(button), focused);
}

TEST_F(ButtonSkinTest, CheckBoxLooksByPixels) {
  const HWND check = add(BS_AUTOCHECKBOX, "只选超清", 40, 40, 100, 24);
  skinAll();
  ASSERT_EQ(GetWindowLongPtrA(check, GWL_STYLE) & 0xF, BS_AUTOCHECKBOX) << "keeps its own style";
  repaint(check);
  // cy = (24 - 12) / 2 = 6: the box spans x 2..14, y 6..18; left of it the skin is untouched.
  EXPECT_EQ(at(0, 12), patternColour(40, 52));
  const COLORREF inBox = at(12, 8);
  EXPECT_GT(red(inBox) + green(inBox) + blue(inBox), 3 * 150) << "unchecked: a light box";
  const std::vector<COLORREF> unchecked = compositeImage(check);
  EXPECT_EQ(screenImage(check), unchecked);

  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  const COLORREF mark = at(12, 8);
  EXPECT_LT(red(mark) + green(mark) + blue(mark), 3 * 60) << "checked: the dark tick";
  EXPECT_GT(green(mark), red(mark)) << "tinted by the accent";
  EXPECT_EQ(screenImage(check), compositeImage(check));

  // Hovered: a glowing ring around the box, where the skin showed before.
  SendMessageA(check, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_NE(at(0, 12), patternColour(40, 52));
  SendMessageA(check, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(at(0, 12), patternColour(40, 52));

  // Disabled looks the same.
  SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
  EnableWindow(check, FALSE);
  repaint(check);
  EXPECT_EQ(compositeImage(check), unchecked);
  EXPECT_EQ(screenImage(check), unchecked);
}

TEST_F(ButtonSkinTest, RadioButtonLooksByPixels) {
  const HWND radio = add(BS_AUTORADIOBUTTON, "高清", 40, 40, 100, 24);
  skinAll();
  repaint(radio);
  const std::vector<COLORREF> unchecked = compositeImage(radio);
  const COLORREF centre = at(8, 12);
  EXPECT_GT(red(centre) + green(centre) + blue(centre), 3 * 150) << "a light circle";
  EXPECT_EQ(at(0, 12), patternColour(40, 52));
  SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  // The dot: light in the middle, the accent at its rim.
  EXPECT_TRUE(accentTinted(at(6, 12))) << std::hex << at(6, 12);
  EXPECT_NE(compositeImage(radio), unchecked);
  EXPECT_EQ(screenImage(radio), compositeImage(radio));
}

TEST_F(ButtonSkinTest, TheAccentColourFollowsTheThemeButNotTheFocusGlow) {
  const auto [button, check, radio] = addOneOfEachKind();
  struct Looks {
    std::vector<COLORREF> hovered, focused, check, radio;
  };
  const auto looks = [&] {
    Looks l;
    paintButtonState(button, 0, true);
    l.hovered = compositeImage(button);
    paintButtonState(button, kButtonFocused, false);
    l.focused = compositeImage(button);
    paintButtonState(check, 0, false);
    l.check = compositeImage(check);
    paintButtonState(radio, 0, false);
    l.radio = compositeImage(radio);
    return l;
  };
  // A new theme renders the window again: both looks are taken on the same grey background.
  setAccent(kDefaultAccentColour);
  const Looks standard = looks();
  setAccent(0x0000FF);  // red
  EXPECT_EQ(skin.accentColour, 0x0000FFu);
  const Looks reddish = looks();
  EXPECT_NE(reddish.hovered, standard.hovered);
  EXPECT_EQ(reddish.focused, standard.focused);
  EXPECT_NE(reddish.check, standard.check);
  EXPECT_NE(reddish.radio, standard.radio);
  // The tick now leans to red.
  const COLORREF mark = compositeAt(frame.window(), 40 + 12, 80 + 8);
  EXPECT_GT(red(mark), green(mark));
}

TEST_F(ButtonSkinTest, TheSystemNeverDrawsOverACheckBox) {
  const HWND check = add(BS_AUTOCHECKBOX | WS_TABSTOP, "全选", 40, 40, 100, 24);
  skinAll();
  repaint(check);
  const std::vector<COLORREF> look = compositeImage(check);
  // Each of these makes the system's button draw itself at once. The focus shows, as the skin
  // draws it.
  SendMessageA(check, WM_SETFOCUS, 0, 0);
  const std::vector<COLORREF> focused = compositeImage(check);
  EXPECT_NE(focused, look) << "focus";
  EXPECT_EQ(screenImage(check), focused) << "focus";
  SendMessageA(check, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(screenImage(check), focused) << "pushed";
  SendMessageA(check, BM_SETSTATE, FALSE, 0);
  SendMessageA(check, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(screenImage(check), look) << "focus lost";
  SetWindowTextA(check, "只选普清");
  EXPECT_EQ(screenImage(check), compositeImage(check)) << "new text";
  EXPECT_NE(compositeImage(check), look);
}

TEST_F(ButtonSkinTest, KeyboardReachesTheHandlers) {
  const HWND check = add(BS_AUTOCHECKBOX, "全选", 40, 40, 100, 24);
  const HWND button = add(BS_PUSHBUTTON, "批量下载", 40, 80, 100, 30);
  skinAll();
  repaint(check);
  SendMessageA(check, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(check, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(screenImage(check), compositeImage(check));
  paintButtonState(check, 0, false);
  EXPECT_EQ(screenImage(check), compositeImage(check));
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(clicked, 2);
}

// The pointer presses (this activates the window, so the cases share one test).
TEST_F(ButtonSkinTest, MouseClicksReachTheHandlersOnceAndKeepThePushedLook) {
  const HWND check = add(BS_AUTOCHECKBOX, "全选", 40, 40, 100, 24);
  const HWND button = add(BS_PUSHBUTTON, "批量下载", 40, 80, 100, 30);
  skinAll();
  repaint(check);
  repaint(button);

  // A double click on a check box toggles it once.
  const LPARAM inCheck = MAKELPARAM(8, 12);
  PostMessageA(check, WM_LBUTTONDOWN, MK_LBUTTON, inCheck);
  PostMessageA(check, WM_LBUTTONUP, 0, inCheck);
  PostMessageA(check, WM_LBUTTONDBLCLK, MK_LBUTTON, inCheck);
  PostMessageA(check, WM_LBUTTONUP, 0, inCheck);
  testsupport::pumpMessages();
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(doubleClicked, 0);
  EXPECT_EQ(screenImage(check), compositeImage(check));

  // Pressing a push button, dragging off it and releasing: pushed until the release, no click.
  clicked = 0;
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
  const std::vector<COLORREF> pushed = compositeImage(button);
  SendMessageA(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(compositeImage(button), pushed);
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 60));
  EXPECT_EQ(compositeImage(button), pushed);
  EXPECT_EQ(screenImage(button), pushed);
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(150, 60));
  EXPECT_NE(compositeImage(button), pushed);
  EXPECT_EQ(clicked, 0);
  // A click inside reaches the handler.
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
  EXPECT_EQ(clicked, 1);
}

TEST_F(ButtonSkinTest, ButtonsWithoutAFontUseTheDefault) {
  const HWND button = add(BS_PUSHBUTTON, "按钮");
  skinAll();
  SkinWindowRecord& record = *skinRecordAt(frame.index());
  const ButtonSkin& skinned = record.buttons[findRecord(record.buttons, button) - 1];
  EXPECT_EQ(skinned.font.face, "宋体");
  EXPECT_EQ(skinned.font.size, 12);
  EXPECT_EQ(skinned.text, "按钮");
  SetWindowTextA(button, "新文字");
  EXPECT_EQ(record.buttons[findRecord(record.buttons, button) - 1].text, "新文字");
}

TEST_F(ButtonSkinTest, PaintingLeavesNothingBehind) {
  const auto [button, check, radio] = addOneOfEachKind();
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 50; ++i) {
    for (HWND control : {button, check, radio}) {
      paintButtonState(control, 0, true);
      paintButtonState(control, kButtonFocused | kButtonPressed, false);
    }
    paintButtonState(button, kButtonDisabled, false);
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

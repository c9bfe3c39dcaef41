// What a skinned parent answers for its controls: colour requests with skin-background brushes,
// owner drawing, and repaints after notifications.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/controls/parent_protocol.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"

namespace {

// The frame is a member, so it is built with the fixture, before SetUp runs. The options go
// through a free function rather than the frame, so every test sets them again here before it
// acts; one test below replaces them halfway.
class ParentProtocolTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    setSkinOptions({.skinChildControls = true,
                    .washAlpha = 0,
                    .trackBarStyle = 0});  // the main window's options: transparent backgrounds
  }
  TestFrame frame{400, 300};
};

// An empty update region makes GetUpdateRect return zero. Passing FALSE asks for no background
// erase, so looking at the region does not change what is being measured.
bool hasUpdate(HWND window) {
  RECT update{};
  return GetUpdateRect(window, &update, FALSE) != FALSE;
}

}  // namespace

// Asks the parent for the label's colours, then checks the text colour and background mode set on
// the DC, and fills a bitmap with the returned brush to compare it with the skin pattern.
TEST_F(ParentProtocolTest, ColourRequestsAreAnsweredWithTheSkinBehindTheControl) {
  const HWND label = frame.addChild("Static", 0, 30, 40, 60, 20, "标签");
  // This property ties the label to the frame's skin record. Without it the request is refused, as
  // ControlsOutsideTheSkinAndSwitchedOffSkinsAreLeftToTheSystem shows.
  writeProp(label, prop::kOwnerIndex, frame.index());
  // A COLORREF is laid out 0x00BBGGRR, so 0x00FFFF is full red and full green: yellow.
  writeProp(label, prop::kTextColour, 0x00FFFF);
  const HDC dc = GetDC(label);
  LRESULT answer = 0;
  ASSERT_TRUE(answerParentMessage(frame.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(label), answer));
  EXPECT_EQ(GetTextColor(dc), 0x00FFFFu);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  // The brush paints the skin that lies behind the label.
  const auto brush = reinterpret_cast<HBRUSH>(answer);
  ASSERT_NE(brush, nullptr);
  RECT all{0, 0, 60, 20};
  FillRect(dc, &all, brush);
  GdiFlush();
  // The pixels are compared in a memory bitmap, which no other window can clip or cover, unlike
  // the label's own DC.
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP target = CreateCompatibleBitmap(dc, 60, 20);
  const HGDIOBJ old = SelectObject(memory, target);
  FillRect(memory, &all, brush);
  // The label sits at (30, 40), so its pixel (5, 7) must show the pattern at (30 + 5, 40 + 7) =
  // (35, 47). The next check does the same for the last pixel of the 60 by 20 area: (30 + 59, 40 +
  // 19) = (89, 59).
  EXPECT_EQ(pixelAt(memory, 5, 7), patternColour(35, 47));
  EXPECT_EQ(pixelAt(memory, 59, 19), patternColour(89, 59));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(label, dc);
}

TEST_F(ParentProtocolTest, EveryAnswerFreesTheBrushAndBitmapOfTheLastOne) {
  const HWND label = frame.addChild("Static", 0, 30, 40, 60, 20, "标签");
  writeProp(label, prop::kOwnerIndex, frame.index());
  const HDC dc = GetDC(label);
  // Taken before the first answer. The label still holds the last brush and bitmap when the counts
  // are compared, so equality must hold with that pair alive.
  const SkinAccounting before = SkinAccounting::now();
  HGDIOBJ lastBrush = nullptr, lastBitmap = nullptr;
  for (int i = 0; i < 1000; ++i) {
    LRESULT answer = 0;
    answerParentMessage(frame.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(label), answer);
    // The first round has no predecessor to check. From the second on, GetObjectType must return 0
    // for the previous handles, which means they no longer name GDI objects.
    if (lastBrush) {
      ASSERT_EQ(GetObjectType(lastBrush), 0u) << "answer " << i;
      ASSERT_EQ(GetObjectType(lastBitmap), 0u) << "answer " << i;
    }
    lastBrush = reinterpret_cast<HGDIOBJ>(answer);
    lastBitmap = readPropAs<HGDIOBJ>(label, prop::kBackgroundBitmap);
    // The returned brush and the one stored on the label must be the same handle, so the property
    // always names the brush the caller was given last.
    ASSERT_EQ(readPropAs<HGDIOBJ>(label, prop::kBackgroundBrush), lastBrush);
  }
  EXPECT_EQ(SkinAccounting::now(), before);
  ReleaseDC(label, dc);
  DestroyWindow(label);
}

TEST_F(ParentProtocolTest, ControlsOutsideTheSkinAndSwitchedOffSkinsAreLeftToTheSystem) {
  const HWND label = frame.addChild("Static", 0, 30, 40, 60, 20, "标签");
  const HDC dc = GetDC(label);
  LRESULT answer = 0;
  // The label has no owner index yet, so the frame must not treat it as one of its controls.
  EXPECT_FALSE(answerParentMessage(frame.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(label), answer));
  // With the owner index in place, the second refusal can only come from the options.
  writeProp(label, prop::kOwnerIndex, frame.index());
  setSkinOptions({.skinChildControls = true});  // no wash alpha: no transparent backgrounds
  EXPECT_FALSE(answerParentMessage(frame.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(label), answer));
  ReleaseDC(label, dc);
}

TEST_F(ParentProtocolTest, OwnerDrawingOfAPushButtonGoesToThePushButtonPainter) {
  const HWND button = frame.addChild("Button", BS_PUSHBUTTON, 100, 50, 80, 30, "按钮");
  skinChildControls(frame.index(), frame.window());
  // The low four bits of a button's style hold its type. Skinning must have turned BS_PUSHBUTTON
  // into BS_OWNERDRAW, or the system would never send WM_DRAWITEM for it.
  ASSERT_EQ(GetWindowLongPtrA(button, GWL_STYLE) & 0xF, BS_OWNERDRAW);
  // The painter draws on the DC it is handed: a memory DC here, so the result can be read.
  const HDC memory = CreateCompatibleDC(nullptr);
  // A new memory DC holds only a one-pixel monochrome bitmap, so a 32-bit section of the button's
  // size is selected into it.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 80, 30, 1, 32, BI_RGB}};
  void* bits = nullptr;
  const HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, target);
  // Item state 0 asks for the plain look: not pressed, focused or disabled.
  DRAWITEMSTRUCT item{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, 0, button, memory, {0, 0, 80, 30}, 0};
  LRESULT answer = 0;
  // The painting is a side effect: the call still returns false, so the result alone does not tell
  // whether the button was drawn.
  EXPECT_FALSE(
      answerParentMessage(frame.window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item), answer));
  // The painter has drawn the button on the skin behind it: the rounded corner leaves the skin,
  // the body is covered.
  EXPECT_EQ(pixelAt(memory, 0, 0), patternColour(100, 50));
  // The button is at (100, 50), so its point (10, 15) lies over pattern point (110, 65), which the
  // body must hide.
  EXPECT_NE(pixelAt(memory, 10, 15), patternColour(110, 65));
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);
}

// Sends notification codes straight to the protocol and reads the effect from each control's
// update region, or from the container record for the tab control.
TEST_F(ParentProtocolTest, NotificationsRepaintTheControlsThatSentThem) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 10, 10, 380, 280, "");
  const HWND edit = frame.addChild("Edit", 0, 10, 20, 100, 24, "", group);
  const HWND list = frame.addChild("ListBox", 0, 10, 60, 100, 80, "", group);
  skinContainer(group);
  SkinWindowRecord& record = *skinRecordAt(frame.index());
  struct Case {
    HWND control;
    UINT code;
    bool repaints;
  };
  const Case cases[] = {
      {edit, EN_CHANGE, true},    {edit, EN_UPDATE, true},     {edit, EN_VSCROLL, true},
      {edit, EN_SETFOCUS, false}, {list, LBN_SELCHANGE, true}, {list, LBN_DBLCLK, false},
  };
  for (const Case& c : cases) {
    // Every case starts with nothing to repaint. Otherwise the region left by EN_VSCROLL would
    // still be there for EN_SETFOCUS, which must not cause one.
    ValidateRect(c.control, nullptr);
    LRESULT answer = 0;
    // The notification code is the high word of wParam and the sender's handle is lParam. False is
    // expected even where a repaint follows.
    EXPECT_FALSE(answerParentMessage(group, WM_COMMAND, MAKEWPARAM(0, c.code),
                                     reinterpret_cast<LPARAM>(c.control), answer));
    EXPECT_EQ(hasUpdate(c.control), c.repaints) << "code " << c.code;
  }
  // A tab control about to change pages repaints fully next time.
  const HWND tab = frame.addChild(WC_TABCONTROLA, 0, 0, 0, 200, 100, "");
  skinContainer(tab);
  // The group was registered first, so the tab control is expected at position 1; the assertion
  // below stops the test if it is not.
  ContainerSkin& tabRecord = record.containers[1];
  ASSERT_EQ(tabRecord.window, tab);
  // Cleared by hand so that only the notification can set it again.
  tabRecord.repaint = false;
  NMHDR header{tab, 0, static_cast<UINT>(TCN_SELCHANGING)};
  LRESULT answer = 0;
  // The tab control was added without a parent argument, so its notification goes to the frame
  // rather than to the group.
  answerParentMessage(frame.window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), answer);
  EXPECT_TRUE(record.containers[1].repaint);
}

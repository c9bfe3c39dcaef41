// Edit boxes in a skinned group box: the system's text over the skin background (never on black,
// never see-through), the frame by border kind, focus and hover, and the redraws a single-line box
// needs.
#include <windows.h>

#include <gtest/gtest.h>

#include "skin/controls/control_paint.h"
#include "skin/controls/edit_skin.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

class EditSkinTest : public SkinnedGroupTest {
 protected:
  HWND addAddressBox(const char* text = "http://velvora.test/mv/1001") {
    return add("Edit", WS_TABSTOP | ES_AUTOHSCROLL, 8, 16, 320, 24, text, WS_EX_CLIENTEDGE);
  }
};

bool hasUpdate(HWND window) {
  RECT update{};
  return GetUpdateRect(window, &update, FALSE) != FALSE;
}

RECT clientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

constexpr int kTolerance = 4;  // GDI+ rounds its blending a little differently

}  // namespace

TEST_F(EditSkinTest, TextIsDrawnDarkOverTheSkinBackground) {
  const HWND edit = addAddressBox();
  skinGroup();
  const RECT client = clientOf(edit);
  // Beyond the end of the text the edit shows the skin itself: no black or system background.
  EXPECT_EQ(pixelsOffPattern(edit, RECT{240, 0, client.right, client.bottom}), 0);
  // The text is there, and dark: not drawn transparent.
  const RECT textArea{0, 0, 200, client.bottom};
  const int ink = inkPixels(edit, textArea);
  EXPECT_GT(ink, 60);
  // Between the letters, the skin again: the text has no background box of its own.
  const int off = pixelsOffPattern(edit, textArea);
  EXPECT_LT(off, 200 * client.bottom / 2) << "ink " << ink;
}

TEST_F(EditSkinTest, TypedAndDeletedTextLeavesOnlyTheSkinBehind) {
  const HWND edit = addAddressBox("");
  skinGroup();
  const RECT client = clientOf(edit);
  for (const char c : std::string("velvora.test/playlist/1001")) {
    SendMessageA(edit, WM_KEYDOWN, static_cast<WPARAM>(VkKeyScanA(c) & 0xFF), 0);
    SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
  }
  UpdateWindow(edit);
  testsupport::pumpMessages();
  EXPECT_GT(inkPixels(edit, client), 60);

  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
  SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  UpdateWindow(edit);
  testsupport::pumpMessages();
  EXPECT_EQ(windowText(edit), "");
  // The old letters are gone without a trace: the background under them was redrawn.
  EXPECT_EQ(pixelsOffPattern(edit, client), 0);
}

TEST_F(EditSkinTest, BorderKindsFollowTheStyles) {
  struct Case {
    const char* name;
    DWORD style, exStyle;
    int kind;
  };
  // Static windows keep the styles they are given (the system's edit box takes WS_BORDER off
  // and draws that line inside its client area itself).
  const Case cases[] = {
      {"plain", 0, 0, kBorderNone},
      {"static edge only", 0, WS_EX_STATICEDGE, kBorderNone},
      {"line", WS_BORDER, 0, kBorderLine},
      {"client edge", 0, WS_EX_CLIENTEDGE, kBorderEdge},
      {"modal frame", 0, WS_EX_DLGMODALFRAME, kBorderEdge},
      {"line wins over an edge", WS_BORDER, WS_EX_CLIENTEDGE, kBorderLine},
  };
  int y = 16;
  for (const Case& c : cases) {
    const HWND control = add("Static", c.style, 8, y, 200, 24, "", c.exStyle);
    y += 30;
    EXPECT_EQ(borderKindOf(control), c.kind) << c.name;
  }
}

TEST_F(EditSkinTest, FrameShowsFocusAndHover) {
  const HWND edit = addAddressBox();
  skinGroup();
  const auto at = [edit](int x, int y) { return screenPixel(edit, x, y, true); };
  const COLORREF accent = skin.accentColour;
  // Resting: a faint dark line, the rest of the ring the skin itself (wash alpha 0).
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(edit, 0, 0), 0, 80)), kTolerance);
  EXPECT_LE(colourDistance(at(1, 1), patternBehind(edit, 1, 1)), kTolerance);
  EXPECT_LE(colourDistance(at(100, 0), blend(patternBehind(edit, 100, 0), 0, 80)), kTolerance);

  SendMessageA(edit, WM_SETFOCUS, 0, 0);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(edit, 0, 0), accent, 180)), kTolerance);
  EXPECT_LE(colourDistance(at(319, 23), blend(patternBehind(edit, 319, 23), accent, 180)),
            kTolerance);

  SendMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
  const COLORREF outer = blend(blend(patternBehind(edit, 0, 0), 0xFFFFFF, 60), accent, 90);
  EXPECT_LE(colourDistance(at(0, 0), outer), kTolerance);
  EXPECT_LE(colourDistance(at(1, 1), blend(patternBehind(edit, 1, 1), accent, 180)), kTolerance);
  EXPECT_EQ(record().hot.hotKind, kHotEdit);

  SendMessageA(edit, WM_MOUSELEAVE, 0, 0);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(edit, 0, 0), accent, 180)), kTolerance);
  EXPECT_LE(colourDistance(at(1, 1), patternBehind(edit, 1, 1)), kTolerance);
  EXPECT_EQ(record().hot.hotIndex, 0);

  SendMessageA(edit, WM_KILLFOCUS, 0, 0);
  UpdateWindow(edit);
  EXPECT_LE(colourDistance(at(0, 0), blend(patternBehind(edit, 0, 0), 0, 80)), kTolerance);
  // The frame went into the window's composite as well.
  const RECT place = controlRectInFrame(edit);
  EXPECT_EQ(pixelAt(record().presentDc.get(), place.left, place.top), at(0, 0));
}

TEST_F(EditSkinTest, TheWashLightensBackgroundAndRing) {
  setSkinOptions({.skinChildControls = true, .washAlpha = 160, .trackBarStyle = 0});
  const HWND edit = addAddressBox("");
  skinGroup();
  const COLORREF washedRing = blend(patternBehind(edit, 1, 1), 0xFFFFFF, 160);
  EXPECT_LE(colourDistance(screenPixel(edit, 1, 1, true), washedRing), kTolerance);
  const COLORREF washedClient = blend(patternBehind(edit, 30, 5, true), 0xFFFFFF, 160);
  EXPECT_LE(colourDistance(screenPixel(edit, 30, 5), washedClient), kTolerance);
}

TEST_F(EditSkinTest, OnlySingleLineBoxesAreRedrawnWholeOnKeysClicksAndDrags) {
  const HWND single = addAddressBox();
  const HWND scrolled = add("Edit", ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, 8, 60, 320, 80,
                            "第一行\r\n第二行", WS_EX_CLIENTEDGE);
  skinGroup();
  struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  // A key that changes nothing, and a drag that does not move the selection: whatever the
  // system redraws by itself, only the skin asks for the rest.
  const Step steps[] = {
      {"key", WM_KEYDOWN, VK_F5},
      {"drag", WM_MOUSEMOVE, MK_LBUTTON},
  };
  for (const HWND edit : {single, scrolled}) {
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(hasUpdate(edit), edit == single) << "click";
    UpdateWindow(edit);
    testsupport::pumpMessages();
    for (const Step& step : steps) {
      ValidateRect(edit, nullptr);
      SendMessageA(edit, step.message, step.wParam, MAKELPARAM(2, 2));
      EXPECT_EQ(hasUpdate(edit), edit == single) << step.name;
    }
    SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ValidateRect(edit, nullptr);
    SendMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_FALSE(hasUpdate(edit)) << "a move after the drag";
  }
  ReleaseCapture();
}

#include "skin/controls/button_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

namespace {

bool isPushButtonStyle(HWND button) {
  const LONG_PTR nibble = GetWindowLongPtrA(button, GWL_STYLE) & 0xF;
  return nibble == BS_PUSHBUTTON || nibble == BS_DEFPUSHBUTTON || nibble == BS_USERBUTTON;
}

// Lets through the types 0x2, 0x3 and 0xA: BS_CHECKBOX, BS_AUTOCHECKBOX and BS_PUSHBOX. The
// three-state types fail, since BS_3STATE (0x5) lacks bit 0x2 and BS_AUTO3STATE (0x6) has bit 0x4.
// BS_OWNERDRAW (0xB) would pass both bit tests, so it is ruled out by name.
bool isCheckBoxStyle(HWND button) {
  const LONG_PTR nibble = GetWindowLongPtrA(button, GWL_STYLE) & 0xF;
  return (nibble & 2) && !(nibble & 4) && nibble != BS_OWNERDRAW;
}

bool isAutoRadioStyle(HWND button) {
  return (GetWindowLongPtrA(button, GWL_STYLE) & 0xF) == BS_AUTORADIOBUTTON;
}

void fillButtonRecord(ButtonSkin& record, HWND button, int kind) {
  record.kind = kind;
  record.text = windowText(button);
  record.font = readControlFont(button);
}

}  // namespace

void skinPushButtons(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "BUTTON", [&](HWND button) {
    if (!isPushButtonStyle(button)) return;
    const int index = setUpControl(
        windowIndex, button, &SkinWindowRecord::buttons, buttonSkinProc, [&](ButtonSkin& record) {
          fillButtonRecord(record, button, kPushButton);
          // Has to be read while the style still holds the button's own type; the owner-draw bits
          // set below wipe out the difference between a default and a plain push button.
          record.defaultButton =
              (GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        });
    // Or-ing is enough because the accepted types 0x0, 0x1 and 0x8 all turn into exactly 0xB,
    // BS_OWNERDRAW. isPushButtonStyle rejects 0xB, so a later pass over the same parent skips this
    // button.
    if (index)
      SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) | BS_OWNERDRAW);
  });
}

void skinCheckAndRadioButtons(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "BUTTON", [&](HWND button) {
    const bool check = isCheckBoxStyle(button);
    if (!check && !isAutoRadioStyle(button)) return;
    setUpControl(windowIndex, button, &SkinWindowRecord::buttons, buttonSkinProc,
                 [&](ButtonSkin& record) {
                   fillButtonRecord(record, button, check ? kCheckBox : kRadioButton);
                   record.checkedAtSetup = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
                   record.parent = parent;
                 });
  });
}

namespace {

bool isCheckOrRadio(int kind) { return kind == kCheckBox || kind == kRadioButton; }

// The system's button procedure draws check boxes and radio buttons itself on these messages, at
// once and on the screen; the skin's look is put back over it.
bool systemDrawsOn(UINT message) {
  return message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ENABLE ||
         message == WM_SETTEXT || message == BM_SETSTATE;
}

LRESULT passOnAndRepaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT state) {
  // The previous procedure goes first: it updates the check state that the painter then asks for,
  // and whatever it draws on the screen is covered by the skin's picture.
  const LRESULT result = callPreviousProc(window, message, wParam, lParam);
  if (IsWindowVisible(window)) paintButtonState(window, state, false);
  return result;
}

}  // namespace

LRESULT CALLBACK buttonSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::buttons);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  ButtonSkin& record = *ref.record;
  const int kind = record.kind;
  const UINT plainState = kind == kRadioButton ? kButtonPressed : 0;
  if (kind == kPushButton) {
    // A dialog finds and moves its default button through these two messages. A skinned push
    // button answers as the system's button of its type would, and stays owner-drawn.
    if (message == WM_GETDLGCODE)
      return DLGC_BUTTON | (record.defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    if (message == BM_SETSTYLE) {
      record.defaultButton = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
    }
  }
  handleCommonControlMessage(ref, window, message, kHotButton, [&](bool hovered) {
    const UINT focus = record.focused ? kButtonFocused : 0;
    // While held down the pushed look stays, wherever the pointer goes, until the release.
    if (record.pressed && kind == kPushButton) {
      paintButtonState(window, kButtonPressed | focus, false);
    } else {
      paintButtonState(window, hovered ? 0 : focus, hovered);
    }
  });
  switch (message) {
    case WM_MOVE:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
      record.focused = true;
      break;
    case WM_KILLFOCUS:
      record.focused = false;
      break;
    case WM_SETTEXT:
      record.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      break;
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      if (isCheckOrRadio(kind)) {
        const PaintScope paint(window);
        kind == kCheckBox ? paintCheckBox(window, 0) : paintRadioButton(window, 0);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return answerEraseWithTextColour(window, wParam);
    case WM_NCPAINT:
      return 1;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && isCheckOrRadio(kind))
        return passOnAndRepaint(window, message, wParam, lParam, plainState);
      break;
    case BM_SETCHECK:
      if (isCheckOrRadio(kind))
        return passOnAndRepaint(window, message, wParam, lParam, plainState);
      break;
    case BM_SETSTATE:
      // The pushed look cannot be cleared while the mouse button is held.
      if (wParam == 0 && record.pressed) return 0;
      break;
    case WM_LBUTTONDOWN:
      record.pressed = true;
      if (isCheckOrRadio(kind))
        return passOnAndRepaint(window, message, wParam, lParam, plainState);
      break;
    case WM_LBUTTONUP:
      record.pressed = false;
      ref.owner->hot.hotIndex = 0;
      break;
    case WM_LBUTTONDBLCLK:
      // A fast second click is dropped: a double click toggles a check box once.
      return 0;
    default:
      break;
  }
  if (isCheckOrRadio(kind) && systemDrawsOn(message))
    return passOnAndRepaint(window, message, wParam, lParam, plainState);
  return callPreviousProc(window, message, wParam, lParam);
}

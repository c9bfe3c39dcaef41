#include "skin/controls/button_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

bool isPushButtonStyle(HWND button) {
  const LONG_PTR nibble = GetWindowLongPtrA(button, GWL_STYLE) & 0xF;
  return nibble == BS_PUSHBUTTON || nibble == BS_DEFPUSHBUTTON || nibble == BS_USERBUTTON;
}

bool isCheckBoxStyle(HWND button) {
  const LONG_PTR nibble = GetWindowLongPtrA(button, GWL_STYLE) & 0xF;
  return (nibble & 2) && !(nibble & 4) && nibble != BS_OWNERDRAW;
}

bool isAutoRadioStyle(HWND button) {
  return (GetWindowLongPtrA(button, GWL_STYLE) & 0xF) == BS_AUTORADIOBUTTON;
}

void fillButtonRecord(ButtonSkin& record, HWND button, int kind) {
  record.window = button;
  record.kind = kind;
  record.text = windowText(button);
  record.font = readControlFont(button);
}

}  // namespace

void skinPushButtons(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "BUTTON", [&](HWND button) {
    if (!isPushButtonStyle(button) || findRecord(owner->buttons, button)) return;
    const int index = takeRecordSlot(owner->buttons);
    ButtonSkin& record = *recordAt(owner->buttons, index);
    fillButtonRecord(record, button, kPushButton);
    record.defaultButton = (GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    record.previousProc = registerControl(button, buttonSkinProc, index, windowIndex);
    SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) | BS_OWNERDRAW);
  });
}

void skinCheckAndRadioButtons(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "BUTTON", [&](HWND button) {
    const bool check = isCheckBoxStyle(button);
    if (!check && !isAutoRadioStyle(button)) return;
    const int index = takeRecordSlot(owner->buttons);
    ButtonSkin& record = *recordAt(owner->buttons, index);
    fillButtonRecord(record, button, check ? kCheckBox : kRadioButton);
    record.checkedAtSetup = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    record.parent = parent;
    record.previousProc = registerControl(button, buttonSkinProc, index, windowIndex);
  });
}

void paintPushButton(HWND button, HDC dc, UINT state, const RECT& rect) {
  RegisteredDc background = captureBackground(button, rect);
  if (!background) return;
  BitBlt(dc, rect.left, rect.top, rectWidth(rect), rectHeight(rect), background.get(), 0, 0,
         SRCCOPY);
}

LRESULT CALLBACK buttonSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::buttons);
  if (ref) handleCommonControlMessage(ref, window, message, kHotButton, [](bool) {});
  if (ref && ref.record->kind == kPushButton) {
    // A dialog finds and moves its default button through these two messages. A skinned push
    // button answers as the system's button of its type would, and stays owner-drawn.
    if (message == WM_GETDLGCODE)
      return DLGC_BUTTON | (ref.record->defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    if (message == BM_SETSTYLE) {
      ref.record->defaultButton = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
    }
  }
  return callPreviousProc(window, message, wParam, lParam);
}

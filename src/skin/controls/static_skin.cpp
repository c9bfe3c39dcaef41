#include "skin/controls/static_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"

namespace {

int alignmentOf(HWND control) {
  if (styleHas(control, SS_CENTERIMAGE)) return 2;
  if (styleHas(control, 0x40)) return 3;
  if (styleHas(control, SS_RIGHTJUST)) return 1;
  return 0;
}

int staticKindOf(HWND control) {
  if (styleHas(control, 0x3)) return 3;
  if (styleHas(control, 0xE)) return 2;
  return 1;
}

}  // namespace

void skinStatics(int windowIndex, HWND parent, int extraWidth) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "Static", [&](HWND control) {
    if (findRecord(owner->statics, control)) return;
    const int index = takeRecordSlot(owner->statics);
    StaticSkin& record = *recordAt(owner->statics, index);
    record.window = control;
    record.alignment = alignmentOf(control);
    record.staticKind = staticKindOf(control);
    record.font = readControlFont(SendMessageA(control, WM_GETFONT, 0, 0) ? control : parent);
    record.previousProc = registerControl(control, staticSkinProc, index, windowIndex);
  });
}

LRESULT CALLBACK staticSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return callPreviousProc(window, message, wParam, lParam);
}

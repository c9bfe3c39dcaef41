#include "skin/controls/combo_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/edit_skin.h"
#include "skin/core/skin_state.h"

void skinCombo(int windowIndex, HWND combo) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner) return;
  const int index = takeRecordSlot(owner->combos);
  ComboSkin& record = *recordAt(owner->combos, index);
  record.window = combo;
  record.previousProc = registerControl(combo, comboSkinProc, index, windowIndex);
  if (skin.transparentBackgrounds) {
    if (const HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr))
      skinEdit(windowIndex, edit);
  }
}

LRESULT CALLBACK comboSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::combos);
  if (ref) handleCommonControlMessage(ref, window, message, kHotCombo, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

#include "skin/controls/edit_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/combo_skin.h"
#include "skin/core/skin_state.h"

void skinEdit(int windowIndex, HWND edit) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || findRecord(owner->edits, edit)) return;
  const int index = takeRecordSlot(owner->edits);
  EditSkin& record = *recordAt(owner->edits, index);
  record.window = edit;
  record.previousProc = registerControl(edit, editSkinProc, index, windowIndex);
  writeProp(edit, prop::kTextColour, 0);
}

void skinEditsAndCombos(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "Edit", [&](HWND edit) { skinEdit(windowIndex, edit); });
  forEachChildOfClass(parent, "ComboBox", [&](HWND combo) { skinCombo(windowIndex, combo); });
}

LRESULT CALLBACK editSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::edits);
  if (ref) handleCommonControlMessage(ref, window, message, kHotEdit, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

#include "skin/controls/control_dispatch.h"

#include "skin/controls/bar_skins.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/combo_skin.h"
#include "skin/controls/control_common.h"
#include "skin/controls/edit_skin.h"
#include "skin/controls/list_skin.h"
#include "skin/controls/toolbar_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"

namespace {

void skinEditsAndCombos(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "Edit", [&](HWND edit) { skinEdit(windowIndex, edit); });
  forEachChildOfClass(parent, "ComboBox", [&](HWND combo) { skinCombo(windowIndex, combo); });
}

}  // namespace

void skinChildControls(int windowIndex, HWND parent) {
  skinPushButtons(windowIndex, parent);
  skinCheckAndRadioButtons(windowIndex, parent);
  skinEditsAndCombos(windowIndex, parent);
  skinTrackBars(windowIndex, parent);
  skinProgressBars(windowIndex, parent);
  skinListControls(windowIndex, parent);
  skinUpDowns(windowIndex, parent);
  skinHeaders(windowIndex, parent);
  skinToolbars(windowIndex, parent);
}

/*
 * Hands the direct children of a window, class by class, to the set-up of their kind. It recurses
 * where a toolbar holds windows: skinToolbars calls skinContainer, which runs skinChildControls on
 * that toolbar.
 */
#include "skin/controls/control_dispatch.h"

#include <commctrl.h>

#include "skin/controls/bar_skins.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/combo_skin.h"
#include "skin/controls/container_skin.h"
#include "skin/controls/control_common.h"
#include "skin/controls/edit_skin.h"
#include "skin/controls/list_skin.h"
#include "skin/controls/toolbar_skin.h"
#include "skin/core/child_windows.h"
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
  // Must stay open across all the calls below, which then share one listing of the children.
  const ChildWindowsPass pass;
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

void skinContainer(HWND container, const ContainerOptions& options) {
  const int windowIndex = frameIndexOf(GetAncestor(container, GA_ROOT));
  const int index = beginContainer(windowIndex, container, options);
  if (!index) return;
  // Only the index is held across this call, because a nested toolbar may register as a container
  // and move the records.
  skinChildControls(windowIndex, container);
  finishContainer(windowIndex, index);
}

void skinToolbars(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, TOOLBARCLASSNAMEA, [&](HWND toolbar) {
    skinToolbar(windowIndex, toolbar);
    // With neither class nor title given, this finds the first child of any kind, so a single
    // child makes the toolbar a container.
    if (FindWindowExA(toolbar, nullptr, nullptr, nullptr)) {
      skinContainer(toolbar, ContainerOptions{.draw = false});
    }
  });
}

// Combo boxes and a toolbar in a skinned window: one paint of a combo of each style and of the
// whole toolbar (seven buttons: plain, checked, separator, pressed, disabled, hidden, drop-down).
#include <windows.h>

#include "bench_common.h"
#include "bench_sections.h"
#include "skin/controls/combo_skin.h"
#include "skin/controls/toolbar_skin.h"
#include "skin/core/skin_state.h"
#include "skin/support/controls_test_window.h"

bool benchComboAndToolbarPaint() {
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  ControlsTestWindow window;
  const SkinAccounting before = SkinAccounting::now();
  const double simpleMs = medianMs(40, [&] { paintComboBox(window.simpleCombo()); });
  const double dropDownMs = medianMs(40, [&] { paintComboBox(window.dropDownCombo(), true); });
  const double dropListMs = medianMs(40, [&] { paintComboBox(window.dropListCombo()); });
  const double toolbarMs = medianMs(40, [&] { paintToolbar(window.toolbar()); });
  const bool balanced = reportAccounting("combo boxes and toolbar", before);
  printFigure("combo box paint, simple", simpleMs);
  printFigure("combo box paint, drop-down, hovered", dropDownMs);
  printFigure("combo box paint, drop-down list with its text", dropListMs);
  printFigure("toolbar paint, seven buttons", toolbarMs);
  return balanced;
}

// The painters of the labels, buttons and group boxes on the main window's own controls: a status
// line's text change, a push button, a check box and a group box painted fully and copied.
#include <windows.h>

#include "app/controls.h"
#include "app/main_window.h"
#include "app/main_window_skin.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/container_paint.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"

// Times the painters on a window built for the purpose and returns whether the accounting
// balanced, or false when the window cannot be made. The window is registered, skinned and painted
// once before anything is measured, so first-time work stays out of the medians and the
// accounting. The figures are kept in locals and printed after teardown.
bool benchLabelsButtonsAndGroupBoxes() {
  const HWND window = createPlainMainControlsWindow();
  if (!window) return false;
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  const int index = registerPatternedWindow(window);
  skinMainWindowGroupsAndLabels();
  skinContainer(选择夹1, ContainerOptions{.backColour = 0xFFFFFF, .alpha = 0});
  setCurrentPage(1);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // A reference to the registry's own entry, so clearing active further down affects the real
  // window state.
  SkinWindowRecord& record = *skinRecordAt(index);
  const int group = findRecord(record.containers, 分组框1);
  const SkinAccounting before = SkinAccounting::now();

  int step = 0;
  const double setText = medianMs(200, [&] {
    const char* texts[] = {"已下载 41% (12.3 MB / 30.0 MB)", "已下载 42% (12.6 MB / 30.0 MB)"};
    // The two texts alternate, so each call really changes the label; the first call shows 42%.
    SetWindowTextA(标签1, texts[++step % 2]);
  });
  const double pushButton = medianMs(100, [] { paintButtonState(按钮3, 0, false); });
  const double hovered = medianMs(100, [] { paintButtonState(按钮3, 0, true); });
  const double checkBox = medianMs(100, [] { paintButtonState(选择框1, 0, true); });
  SendMessageA(选择框1, BM_SETCHECK, BST_CHECKED, 0);
  const double checked = medianMs(100, [] { paintButtonState(选择框1, 0, false); });
  const double groupFull = medianMs(100, [&] { paintContainer(index, group); });
  // Must follow the full paint timing: from here the group box is repainted as part of an inactive
  // window.
  record.active = false;
  // The group box alone: its children are left out of the repaint.
  const double groupCopy = medianMs(100, [] {
    RedrawWindow(分组框1, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
  });
  // Taken while the window is still skinned, so the balance covers the measured paints and not the
  // teardown.
  const bool balanced = reportAccounting("labels, buttons and group boxes", before);
  unskinFrame(window);
  destroyMainControlsWindow(window);

  printFigure("status line text change (标签1, WM_SETTEXT, glow)", setText);
  printFigure("push button paint (按钮3, normal)", pushButton);
  printFigure("push button paint (按钮3, hovered)", hovered);
  printFigure("check box paint (选择框1, hovered)", checkBox);
  printFigure("check box paint (选择框1, checked: tinted tick)", checked);
  printFigure("group box full paint (分组框1, 424 x 320)", groupFull);
  printFigure("group box repaint from the composite (inactive)", groupCopy);
  return balanced;
}

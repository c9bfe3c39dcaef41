// Full repaint of the main window's controls, plain and skinned, in the same run.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "app/controls.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"

namespace {

void fillBatchList() {
  for (int i = 0; i < 100; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>("超清");
    SendMessageA(超级列表框1, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

bool benchFullWindowRepaint() {
  const HWND plain = createPlainMainControlsWindow();
  if (!plain) return false;
  fillBatchList();
  const double plainMs = fullRepaintMs(plain);
  destroyMainControlsWindow(plain);

  const HWND skinned = createPlainMainControlsWindow();
  if (!skinned) return false;
  fillBatchList();
  setSkinOptions(true, 0, 0);
  const int index = registerPatternedWindow(skinned);
  skinChildControls(index, skinned);
  for (HWND container : {选择夹1, 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6})
    skinContainer(container,
                  ContainerOptions{.backColour = GetSysColor(COLOR_BTNFACE), .alpha = 0});
  const SkinAccounting before = SkinAccounting::now();
  const double skinnedMs = fullRepaintMs(skinned);
  const bool balanced = reportAccounting("full window repaint", before);
  unskinFrame(skinned);
  destroyMainControlsWindow(skinned);

  printFigure("full repaint, main window's controls, plain", plainMs);
  printFigure("full repaint, main window's controls, skinned", skinnedMs);
  std::printf("paint: %-58s %8.2f\n", "ratio skinned / plain (goal: at most 2)",
              skinnedMs / plainMs);
  return balanced;
}

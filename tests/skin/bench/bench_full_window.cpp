// Full repaint of the main window's controls: plain, and the real skinned main window, in the
// same run.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "app/controls.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/core/skin_registry.h"
#include "support/wait.h"

namespace {

void fillBatchList() {
  for (int i = 0; i < 100; ++i) (void)listAppendRow(超级列表框1, "超清");
}

}  // namespace

bool benchFullWindowRepaint() {
  const HWND plain = createPlainMainControlsWindow();
  if (!plain) return false;
  fillBatchList();
  const double plainMs = fullRepaintMs(plain);
  destroyMainControlsWindow(plain);

  // The program's own window: its creation runs the main window's skin set-up.
  initGlobals();
  const HWND skinned = createMainWindow(GetModuleHandleA(nullptr));
  if (!skinned) return false;
  ShowWindow(skinned, SW_SHOWNOACTIVATE);
  UpdateWindow(skinned);
  fillBatchList();
  testsupport::pumpMessages();
  const SkinAccounting before = SkinAccounting::now();
  const double skinnedMs = fullRepaintMs(skinned);
  // The window the user works in is the active one: its containers and labels take a fresh
  // background on every erase and are drawn again only where it or their content changed.
  SkinWindowRecord* record = skinRecordAt(frameIndexOf(skinned));
  if (record) record->active = true;
  const double activeMs = fullRepaintMs(skinned);
  if (record) record->active = false;
  const bool balanced = reportAccounting("full window repaint", before);
  DestroyWindow(skinned);
  testsupport::pumpMessages();
  releaseGlobals();

  printFigure("full repaint, main window's controls, plain", plainMs);
  printFigure("full repaint, skinned main window", skinnedMs);
  printFigure("full repaint, skinned main window, active", activeMs);
  std::printf("paint: %-58s %8.2f\n", "ratio skinned / plain (goal: at most 1.0)",
              skinnedMs / plainMs);
  std::printf("paint: %-58s %8.2f\n", "ratio skinned and active / plain (goal: at most 1.0)",
              activeMs / plainMs);
  return balanced;
}

// The skinned main window's own painting: one full frame render (theme stretched, outlines,
// title, caption buttons, composite copy) and one step of a caption button's hover fade.
#include <windows.h>

#include "app/controls.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/core/skin_registry.h"
#include "skin/frame/frame_mouse.h"
#include "skin/frame/frame_render.h"

bool benchFrameRender() {
  initGlobals();
  const HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) return false;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  const int index = frameIndexOf(window);
  SkinWindowRecord* record = skinRecordAt(index);
  if (!record) return false;

  const SkinAccounting before = SkinAccounting::now();
  const double renderMs = medianMs(20, [index] { renderFrame(index, nullptr, true); });
  const double renderQuietMs = medianMs(20, [index] { renderFrame(index, nullptr, false); });
  // One tick of a fade-in on the close button: restore, layers, glyph, one small copy.
  record->fadeIn = {record->buttonCount, 3};
  record->mouseTracked = true;
  record->hoverTimerOn = true;
  const double tickMs = medianMs(40, [window, index] {
    SkinWindowRecord* r = skinRecordAt(index);
    r->fadeIn.step = 3;
    SendMessageA(window, WM_TIMER, hoverTimerId(window), 0);
  });
  const double copyMs = medianMs(
      40, [window] { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
  const bool balanced = reportAccounting("frame render and hover step", before);
  KillTimer(window, hoverTimerId(window));
  DestroyWindow(window);
  releaseGlobals();

  printFigure("frame render 461 x 574, with the copy to the screen", renderMs);
  printFigure("frame render 461 x 574, back buffer only", renderQuietMs);
  printFigure("hover fade step, one caption button", tickMs);
  printFigure("frame paint without a pending render (one copy)", copyMs);
  return balanced;
}

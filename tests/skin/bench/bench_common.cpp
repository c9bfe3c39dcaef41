/*
 * Times painting with the performance counter, reduces repeated runs to a median, and sets up and
 * tears down the window whose repaint is measured. medianMs reads nowMs on both sides of each
 * call, and fullRepaintMs only supplies the redraw to time. A window made here is taken down with
 * destroyMainControlsWindow, and an accounting taken before a section is handed to
 * reportAccounting after it.
 */
#include "bench_common.h"

#include <commctrl.h>

#include "app/controls.h"
#include "skin/core/dpi_scale.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

double nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double medianMs(int runs, const std::function<void()>& routine) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = nowMs();
    routine();
    // Taken before the pump, so work the routine posted for later is handled between runs and
    // stays out of the figure.
    times.push_back(nowMs() - start);
    testsupport::pumpMessages();
  }
  std::sort(times.begin(), times.end());
  // The upper middle for an even count: 40 runs give index 20, the 21st smallest. With no runs the
  // result is 0.
  return times.empty() ? 0 : times[times.size() / 2];
}

double fullRepaintMs(HWND window, int runs) {
  return medianMs(runs, [window] {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
}

HWND createPlainMainControlsWindow() {
  registerTestWindowClass("QvPaintBench");
  // At the screen's scale, as the program's own window is.
  setSkinDpi(windowDpi(nullptr));
  const HWND window = CreateWindowExA(0, "QvPaintBench", "paint bench", WS_POPUP, scaled(50),
                                      scaled(50), scaled(461), scaled(574), nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  if (!window || !createMainControls(window)) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  testsupport::pumpMessages();
  return window;
}

void destroyMainControlsWindow(HWND window) {
  forgetMainControls();
  DestroyWindow(window);
  testsupport::pumpMessages();
}

void printFigure(const char* label, double ms) {
  std::printf("paint: %-58s %8.2f ms\n", label, ms);
}

bool reportAccounting(const char* section, const SkinAccounting& before) {
  const SkinAccounting after = SkinAccounting::now();
  std::printf("paint: %s: GDI+ objects %ld -> %ld, memory DCs %d -> %d%s\n", section,
              before.gdipObjects, after.gdipObjects, before.memoryDcs, after.memoryDcs,
              before == after ? "" : "  (NOT BACK TO BASELINE)");
  return before == after;
}

// Paint benchmark (not a test): one full repaint of a window holding the main window's controls,
// plain and skinned, in the same run, and the ratio between them.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/controls.h"
#include "app/lifecycle.h"
#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

constexpr int kRuns = 40;

double now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HWND createBenchWindow() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "QvPaintBench";
  RegisterClassExA(&windowClass);
  const HWND window = CreateWindowExA(0, "QvPaintBench", "paint bench", WS_POPUP, 50, 50, 461, 574,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window || !createMainControls(window)) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  testsupport::pumpMessages();
  return window;
}

// Median milliseconds of one full repaint of the window and all its children.
double fullRepaint(HWND window) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double start = now();
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    times.push_back(now() - start);
    testsupport::pumpMessages();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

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

int main() {
  ensureSkinModule();
  if (!runModuleInitialisers()) return 1;

  const HWND plain = createBenchWindow();
  if (!plain) return 1;
  fillBatchList();
  const double plainMs = fullRepaint(plain);
  forgetMainControls();
  DestroyWindow(plain);

  const HWND skinned = createBenchWindow();
  if (!skinned) return 1;
  fillBatchList();
  setSkinOptions(true, 0, 0);
  const int index = registerPatternedWindow(skinned);
  skinChildControls(index, skinned);
  for (HWND container : {选择夹1, 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6})
    skinContainer(container,
                  ContainerOptions{.backColour = GetSysColor(COLOR_BTNFACE), .alpha = 0});
  const SkinAccounting before = SkinAccounting::now();
  const double skinnedMs = fullRepaint(skinned);
  const SkinAccounting after = SkinAccounting::now();

  std::printf("paint: full repaint of the main window's controls (461 x 574, median of %d)\n",
              kRuns);
  std::printf("paint:   plain   %.2f ms\n", plainMs);
  std::printf("paint:   skinned %.2f ms (controls registered with the skin)\n", skinnedMs);
  std::printf("paint:   ratio   %.2f\n", skinnedMs / plainMs);
  std::printf("paint: GDI+ objects %ld -> %ld, memory DCs %d -> %d\n", before.gdipObjects,
              after.gdipObjects, before.memoryDcs, after.memoryDcs);
  unskinFrame(skinned);
  forgetMainControls();
  DestroyWindow(skinned);
  return before == after ? 0 : 2;
}

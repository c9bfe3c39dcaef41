// What a skin's set-up asks of the system, per call: the calls that make up most of the skinned
// main window's start-up before it can be shown (a property for every record, a subclassing per
// control, a listing step per child, the scroll covers and the page bar's tooltip window).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "bench_common.h"
#include "bench_sections.h"
#include "skin/support/skin_test_support.h"

namespace {

void printCall(const char* what, double ms, int calls) {
  std::printf("paint: system call: %-44s %9.1f us\n", what, ms * 1000 / calls);
}

}  // namespace

bool benchSystemCalls() {
  constexpr const char* kClass = "QvSystemCallsBench";
  constexpr int kCalls = 500, kWindows = 20;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const HWND parent = makeTestPopup(kClass, 200, 200);
  if (!parent) return false;
  const HWND child =
      CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, instance, nullptr);
  // Each subclassing changes the procedure: setting the one a window has is answered in the
  // process.
  const LONG_PTR procs[] = {GetWindowLongPtrA(child, GWLP_WNDPROC),
                            reinterpret_cast<LONG_PTR>(&DefWindowProcA)};
  printCall("SetPropA",
            medianMs(5,
                     [&] {
                       for (int i = 0; i < kCalls; ++i) SetPropA(child, "QvBenchProp", nullptr);
                     }),
            kCalls);
  printCall("SetWindowLongPtrA (subclassing, in the process)",
            medianMs(5,
                     [&] {
                       for (int i = 0; i < kCalls; ++i)
                         SetWindowLongPtrA(child, GWLP_WNDPROC, procs[i % 2]);
                     }),
            kCalls);
  printCall("FindWindowExA (a step of a child listing)",
            medianMs(5,
                     [&] {
                       for (int i = 0; i < kCalls; ++i)
                         FindWindowExA(parent, nullptr, nullptr, nullptr);
                     }),
            kCalls);
  printCall("GetClassNameA (in the process)",
            medianMs(5,
                     [&] {
                       char name[64];
                       for (int i = 0; i < kCalls; ++i) GetClassNameA(child, name, sizeof name);
                     }),
            kCalls);
  printCall(
      "a child window made and destroyed",
      medianMs(3,
               [&] {
                 for (int i = 0; i < kWindows; ++i)
                   DestroyWindow(CreateWindowExA(0, "Static", "", WS_CHILD | WS_DISABLED, 0, 0, 10,
                                                 10, parent, nullptr, instance, nullptr));
               }),
      kWindows);
  printCall("a tooltip window made and destroyed",
            medianMs(3,
                     [&] {
                       for (int i = 0; i < kWindows; ++i)
                         DestroyWindow(CreateWindowExA(
                             0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr));
                     }),
            kWindows);
  SetWindowLongPtrA(child, GWLP_WNDPROC, procs[0]);
  RemovePropA(child, "QvBenchProp");
  DestroyWindow(parent);
  return true;
}

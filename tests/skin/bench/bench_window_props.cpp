// Window property reads: the window server's answer beside the skin's mirror, per read. The skin
// reads its properties hundreds of times per repaint: this is why the mirror exists.
#include <windows.h>

#include <cstdio>

#include "bench_common.h"
#include "bench_sections.h"
#include "skin/support/skin_test_support.h"
#include "skin/core/window_props.h"

bool benchPropertyReads() {
  constexpr const char* kClass = "QvPropsBench";
  constexpr int kReads = 2000;
  const HWND window = makeTestPopup(kClass, 10, 10);
  if (!window) return false;
  writeProp(window, prop::kIndex, 3);
  // Summed and kept, so the reads are made.
  LONG_PTR sum = 0;
  const double serverMs = medianMs(5, [&] {
    for (int i = 0; i < kReads; ++i)
      sum += reinterpret_cast<LONG_PTR>(GetPropA(window, prop::kIndex));
  });
  const double mirrorMs = medianMs(5, [&] {
    for (int i = 0; i < kReads; ++i) sum += readProp(window, prop::kIndex);
  });
  DestroyWindow(window);
  std::printf("paint: property read %.2f us from the window server, %.3f us mirrored (sum %lld)\n",
              serverMs * 1000 / kReads, mirrorMs * 1000 / kReads, static_cast<long long>(sum));
  return true;
}

// Batch resolution benchmark (not a test): a real main window resolves the demo site's 100-MV
// playlist while the site answers every video-info request after 300 ms. Prints the time from the
// click on "批量解析" to the completion text beside the bound the design allows,
// ceil(100 / 10) x (0.3 s + 0.5 s) = 8 s, and the largest number of video-info requests the site
// was answering at once (goal: 10, one per pool thread).
//
// Usage: bench_batch.exe [latency-ms]   (run by scripts/bench-batch.sh on a display)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "skin/core/window_geometry.h"
#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "site/demo_site.h"

namespace {

double nowSeconds() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

int mostAtOnce(const demosite::SiteLog& log, demosite::RequestKind kind) {
  std::vector<std::pair<unsigned long long, int>> edges;
  for (const auto& entry : log.entries()) {
    if (entry.kind != kind) continue;
    edges.emplace_back(entry.startMs, 1);
    edges.emplace_back(entry.startMs + entry.durationMs, -1);
  }
  std::sort(edges.begin(), edges.end());
  int now = 0, most = 0;
  for (const auto& [at, step] : edges) most = std::max(most, now += step);
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  const int latencyMs = argc > 1 ? std::atoi(argv[1]) : 300;
  constexpr int items = 100;
  constexpr int threads = 10;
  const double bound = ((items + threads - 1) / threads) * (latencyMs / 1000.0 + 0.5);

  demosite::SiteKnobs knobs;
  knobs.setLatency(demosite::RequestKind::videoInfo, latencyMs);
  demosite::DemoSite site(knobs);
  if (!site.start()) {
    std::printf("bench: the demo site did not start\n");
    return 1;
  }
  initGlobals();
  if (!runModuleInitialisers()) return 1;
  const HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) {
    std::printf("bench: no main window\n");
    return 1;
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  setCurrentPage(1);
  pump();

  SetWindowTextA(编辑框2, site.pageUrl("playlist-100").c_str());
  const double start = nowSeconds();
  PostMessageA(按钮1, BM_CLICK, 0, 0);
  bool done = false;
  while (!done && nowSeconds() - start < 120) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    pump();
    done = windowText(标签1) == batchDoneText;
  }
  const double elapsed = nowSeconds() - start;
  const int rows = listRowCount(超级列表框1);
  const int position = static_cast<int>(SendMessageA(进度条1, PBM_GETPOS, 0, 0));
  const int atOnce = mostAtOnce(site.log(), demosite::RequestKind::videoInfo);
  int requests = 0;
  for (const auto& entry : site.log().entries()) requests += entry.kind == demosite::RequestKind::videoInfo ? 1 : 0;

  std::printf("batch: %d items on %d threads, video info answered after %d ms\n", items, threads, latencyMs);
  std::printf("batch: %s in %.2f s; bound ceil(%d / %d) x (%.1f s + 0.5 s) = %.2f s; ratio %.3f (goal <= 1.10)\n",
              done ? "completed" : "NOT completed", elapsed, items, threads, latencyMs / 1000.0, bound,
              elapsed / bound);
  std::printf("batch: %d rows, progress %d of %d, %d video-info requests\n", rows, position, items, requests);
  std::printf("batch: at most %d video-info requests at once (goal %d)\n", atOnce, threads);
  // Where an item's time goes: each thread takes consecutive ids, so the gap between the requests
  // of two neighbouring items of one run is one item's period.
  std::vector<unsigned long long> starts(items + 1, 0);
  double answered = 0;
  for (const auto& entry : site.log().entries()) {
    if (entry.kind != demosite::RequestKind::videoInfo || entry.mvId <= 2000 || entry.mvId > 2000 + items) continue;
    starts[static_cast<std::size_t>(entry.mvId - 2000)] = entry.startMs;
    answered += static_cast<double>(entry.durationMs);
  }
  double period = 0;
  int gaps = 0;
  for (int item = 1; item < items; ++item) {
    if (item % (items / threads) == 0 || !starts[item] || !starts[item + 1]) continue;
    period += static_cast<double>(starts[item + 1] - starts[item]);
    ++gaps;
  }
  if (gaps > 0 && requests > 0) {
    std::printf("batch: per item %.0f ms = site answer %.0f ms + delay 500 ms + client %.0f ms (request set-up, list updates)\n",
                period / gaps, answered / requests, period / gaps - answered / requests - 500);
  }

  DestroyWindow(window);
  pump();
  releaseGlobals();
  site.stop();
  return done ? 0 : 1;
}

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
#include <memory>
#include <string>
#include <vector>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/globals.h"
#include "app/gui_call.h"
#include "app/lifecycle.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "site/demo_site.h"
#include "support/tls_front.h"
#include "skin/core/window_geometry.h"
#include "support/cpu_time.h"

namespace {

// Where the GUI thread's time goes during the batch, in milliseconds: the messages the pool
// threads send (the list's row messages: append a row, fill its cells; the calls to the main
// window: read the batch, count the item; anything else they send it) and the paints of the list
// (with its scroll covers and header), of the progress bar and of everything else.
//
// The sent messages are timed by procedures laid over the list's and the main window's, not by
// message hooks: under Wine a WH_CALLWNDPROC hook costs a round trip to the server on every
// message the thread handles, which made the hooked figures several times the real ones (a row
// inserted with the system's drawing skipped took 1.7 ms without hooks and 27.7 ms with a pair of
// empty ones, measured beside this bench).
struct GuiSplit {
  double rows = 0, calls = 0, listPaints = 0, barPaints = 0, otherPaints = 0, otherMessages = 0;
  int rowCount = 0, callCount = 0, listPaintCount = 0, barPaintCount = 0;
};
GuiSplit split;
int sentDepth = 0;         // nesting of the timed procedures below
bool dispatching = false;  // sent messages inside a dispatch count as the dispatch's time

bool insideList(HWND window) {
  for (HWND current = window; current; current = GetParent(current))
    if (current == 超级列表框1) return true;
  return false;
}

WNDPROC listProc = nullptr, mainProc = nullptr;

// Times a message another thread sent, outermost only: the ones it sends on are inside its time.
LRESULT timedSent(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  double GuiSplit::*total, int GuiSplit::*count) {
  const bool timed = !dispatching && sentDepth == 0 && InSendMessage();
  const double start = testsupport::wallSeconds();
  ++sentDepth;
  const LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
  --sentDepth;
  if (timed) {
    split.*total += (testsupport::wallSeconds() - start) * 1000;
    if (count) ++(split.*count);
  }
  return result;
}

LRESULT CALLBACK timedListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return timedSent(listProc, window, message, wParam, lParam, &GuiSplit::rows, &GuiSplit::rowCount);
}

LRESULT CALLBACK timedMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kGuiCallMessage)
    return timedSent(mainProc, window, message, wParam, lParam, &GuiSplit::calls,
                     &GuiSplit::callCount);
  return timedSent(mainProc, window, message, wParam, lParam, &GuiSplit::otherMessages, nullptr);
}

WNDPROC layOver(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

void takeOff(HWND window, WNDPROC procedure, WNDPROC previous) {
  if (previous && GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(procedure))
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    const double start = testsupport::wallSeconds();
    dispatching = true;
    DispatchMessageA(&message);
    dispatching = false;
    const double ms = (testsupport::wallSeconds() - start) * 1000;
    if (message.message != WM_PAINT && message.message != WM_NCPAINT) {
      split.otherMessages += ms;
    } else if (insideList(message.hwnd)) {
      split.listPaints += ms;
      ++split.listPaintCount;
    } else if (message.hwnd == 进度条1) {
      split.barPaints += ms;
      ++split.barPaintCount;
    } else {
      split.otherPaints += ms;
    }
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
  // "--tls S": the playlist's address is the site's TLS port, each new connection's handshake
  // delayed by S seconds (a far network); the connections used are printed.
  const bool overTls = argc > 3 && std::string(argv[2]) == "--tls";
  const double handshakeDelay = overTls ? std::atof(argv[3]) : 0;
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
  std::unique_ptr<testsupport::TlsFront> front;
  std::string address = site.pageUrl("playlist-100");
  if (overTls) {
    // As real sites do: the front closes a connection when the site does.
    site.setKeepAlive(true);
    front = std::make_unique<testsupport::TlsFront>(site.port(), handshakeDelay);
    if (!front->failure().empty()) {
      std::printf("bench: %s\n", front->failure().c_str());
      return 1;
    }
    address = front->origin() + address.substr(address.find('/', 8));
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

  SetWindowTextA(编辑框2, address.c_str());
  listProc = layOver(超级列表框1, timedListProc);
  mainProc = layOver(window, timedMainProc);
  split = GuiSplit{};
  const double cpuStart = testsupport::threadCpuMs();
  const double start = testsupport::wallSeconds();
  PostMessageA(按钮1, BM_CLICK, 0, 0);
  bool done = false;
  while (!done && testsupport::wallSeconds() - start < 120) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    pump();
    // The status line is read only once the batch's own count says it is complete: reading it on
    // every turn sent the bench's own messages through the GUI thread.
    done = batchProgress.finished >= items && windowText(标签1) == batchDoneText;
  }
  const double elapsed = testsupport::wallSeconds() - start;
  const double cpu = testsupport::threadCpuMs() - cpuStart;
  takeOff(超级列表框1, timedListProc, listProc);
  takeOff(window, timedMainProc, mainProc);
  const int rows = listRowCount(超级列表框1);
  const int position = static_cast<int>(SendMessageA(进度条1, PBM_GETPOS, 0, 0));
  const int atOnce = mostAtOnce(site.log(), demosite::RequestKind::videoInfo);
  int requests = 0;
  for (const auto& entry : site.log().entries())
    requests += entry.kind == demosite::RequestKind::videoInfo ? 1 : 0;

  std::printf("batch: %d items on %d threads, video info answered after %d ms\n", items, threads,
              latencyMs);
  std::printf(
      "batch: %s in %.2f s; bound ceil(%d / %d) x (%.1f s + 0.5 s) = %.2f s; ratio %.3f (goal <= "
      "1.05)\n",
      done ? "completed" : "NOT completed", elapsed, items, threads, latencyMs / 1000.0, bound,
      elapsed / bound);
  std::printf("batch: %d rows, progress %d of %d, %d video-info requests\n", rows, position, items,
              requests);
  std::printf("batch: at most %d video-info requests at once (goal %d)\n", atOnce, threads);
  if (front) {
    std::printf(
        "batch over TLS, handshake delay %.1f s: %d connections for %d requests (goal <= 25); "
        "ratio to the bound (%.2f s) %.3f (goal <= 1.10)\n",
        handshakeDelay, front->counts()["tls"], requests + 1, bound, elapsed / bound);
  }
  // Where an item's time goes: each thread takes consecutive ids, so the gap between the requests
  // of two neighbouring items of one run is one item's period.
  std::vector<unsigned long long> starts(items + 1, 0);
  double answered = 0;
  for (const auto& entry : site.log().entries()) {
    if (entry.kind != demosite::RequestKind::videoInfo || entry.mvId <= 2000 ||
        entry.mvId > 2000 + items)
      continue;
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
    std::printf(
        "batch: per item %.0f ms = site answer %.0f ms + delay 500 ms + client %.0f ms (request "
        "set-up, list updates)\n",
        period / gaps, answered / requests, period / gaps - answered / requests - 500);
  }

  const double busy = split.rows + split.calls + split.listPaints + split.barPaints +
                      split.otherPaints + split.otherMessages;
  std::printf(
      "batch: GUI thread per item %.1f ms (goal <= 40): row messages %.1f ms (%d), calls %.1f ms "
      "(%d), "
      "list paints %.1f ms (%d), progress bar paints %.1f ms (%d), other paints %.1f ms, other "
      "messages %.1f ms\n",
      busy / items, split.rows / items, split.rowCount, split.calls / items, split.callCount,
      split.listPaints / items, split.listPaintCount, split.barPaints / items, split.barPaintCount,
      split.otherPaints / items, split.otherMessages / items);
  std::printf(
      "batch: GUI thread busy %.0f ms of %.0f ms; its CPU time %.0f ms (%.1f ms per item)\n", busy,
      elapsed * 1000, cpu, cpu / items);

  DestroyWindow(window);
  pump();
  releaseGlobals();
  site.stop();
  return done ? 0 : 1;
}

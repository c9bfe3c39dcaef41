// The batch list holding 100 rows: one repaint of the list with its header, frame and scroll
// covers, plain and skinned; and, skinned, 100 rows appended from ten threads while the window
// keeps answering.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/controls.h"
#include "app/list_view.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "support/wait.h"

namespace {

// A row as a pool thread appends it, through the program's own list operations.
void appendBatchRow(HWND list, int index) {
  const int row = listAppendRow(list, "超清");
  listSetCell(list, row, 1, "第 " + std::to_string(index + 1) + " 首 MV 的标题");
  listSetCell(list, row, 2, "http://hd.velvora.test/mv/" + std::to_string(1000 + index) + ".flv");
}

double listRepaintMs(HWND list) {
  return medianMs(40, [list] {
    RedrawWindow(list, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
}

void skinMainControls(HWND window) {
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  const int index = registerPatternedWindow(window);
  skinChildControls(index, window);
  for (HWND container : {选择夹1, 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6})
    skinContainer(container,
                  ContainerOptions{.backColour = GetSysColor(COLOR_BTNFACE), .alpha = 0});
}

// Ten threads append ten rows each, one message per operation, the way the batch does; meanwhile
// an eleventh thread measures how long the window takes to answer.
void appendFromThreads(HWND list, double& totalMs, double& slowestAnswerMs) {
  std::atomic<int> finished{0};
  std::atomic<bool> appending{true};
  std::vector<std::thread> workers;
  const double start = nowMs();
  for (int t = 0; t < 10; ++t) {
    workers.emplace_back([list, t, &finished] {
      for (int i = 0; i < 10; ++i) appendBatchRow(list, t * 10 + i);
      ++finished;
    });
  }
  double slowest = 0;
  std::thread prober([&appending, &slowest, window = GetAncestor(list, GA_ROOT)] {
    while (appending) {
      const double sent = nowMs();
      DWORD_PTR result = 0;
      SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
      slowest = std::max(slowest, nowMs() - sent);
      Sleep(5);
    }
  });
  testsupport::waitUntil([&finished] { return finished == 10; }, 120000);
  UpdateWindow(list);
  totalMs = nowMs() - start;
  appending = false;
  testsupport::waitUntil([] { return false; }, 50);
  for (std::thread& worker : workers) worker.join();
  prober.join();
  slowestAnswerMs = slowest;
}

}  // namespace

bool benchBatchListRepaint() {
  const HWND plain = createPlainMainControlsWindow();
  if (!plain) return false;
  double plainAppendMs = 0, plainSlowestMs = 0;
  appendFromThreads(超级列表框1, plainAppendMs, plainSlowestMs);
  const double plainMs = listRepaintMs(超级列表框1);
  destroyMainControlsWindow(plain);

  const HWND skinned = createPlainMainControlsWindow();
  if (!skinned) return false;
  skinMainControls(skinned);
  testsupport::pumpMessages();
  const SkinAccounting before = SkinAccounting::now();
  double appendMs = 0, slowestAnswerMs = 0;
  appendFromThreads(超级列表框1, appendMs, slowestAnswerMs);
  const double skinnedMs = listRepaintMs(超级列表框1);
  const bool balanced = reportAccounting("batch list", before);
  unskinFrame(skinned);
  destroyMainControlsWindow(skinned);

  printFigure("batch list of 100 rows, one repaint, plain", plainMs);
  printFigure("batch list of 100 rows, one repaint, skinned", skinnedMs);
  printFigure("100 rows appended by 10 threads, plain, in all", plainAppendMs);
  printFigure("slowest answer of the window meanwhile, plain", plainSlowestMs);
  printFigure("100 rows appended by 10 threads, skinned, in all", appendMs);
  printFigure("slowest answer of the window meanwhile, skinned", slowestAnswerMs);
  return balanced;
}

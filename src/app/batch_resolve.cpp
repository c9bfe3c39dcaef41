#include "app/batch_resolve.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

#include "app/controls.h"
#include "app/globals.h"
#include "app/gui_call.h"
#include "app/row_records.h"
#include "app/single_parse.h"
#include "text/delay.h"
#include "web/timed_fetch.h"
#include "workers/worker_pool.h"

Text batchSite;

namespace {

// One more item of the batch under way is done (GUI thread). The count is the batch's own: the
// download display moves 进度条1 too, so the bar's position cannot be the count.
void countFinishedItem() {
  if (!batchProgress.underway) return;
  ++batchProgress.finished;
  SendMessageA(进度条1, PBM_SETPOS, static_cast<WPARAM>(batchProgress.finished), 0);
  if (batchProgress.finished == batchProgress.itemCount) endBatch(batchDoneText);
}

// Resolves the item and lists its row; false when the batch was stopped meanwhile.
bool resolveAndList(int item) {
  // The batch's records are read through the gate too: after a stop, a later parse may replace
  // them.
  MvRecord record;
  Text site;
  const bool open = runControlUpdate([&] {
    if (item < 1 || item > static_cast<int>(batchItems.size())) return;
    record = batchItems[static_cast<std::size_t>(item - 1)];
    site = batchSite;
  });
  if (!open) return false;

  Text url = site + Text(videoInfoPath) + record.videoId;
  const ByteSet videoInfo = timedFetch(url);
  const std::optional<QualityLink> choice = bestQualityLink(videoInfo);
  if (!choice) return true;

  // The rows' records are the GUI thread's: every change to them is made there.
  const MvTitle title = std::move(record.title);
  record.quality = choice->caption;
  int row = -1;
  if (!runControlUpdate([&] {
        runOnGuiThread([&] { row = listAppendRecordRow(超级列表框1, std::move(record)); });
      }))
    return false;
  pumpingDelay(500);
  return runControlUpdate([&] {
    if (row >= 0) runOnGuiThread([&] { listFillRecordRow(超级列表框1, row, title, choice->link); });
  });
}

}  // namespace

std::optional<QualityLink> bestQualityLink(std::string_view videoInfo) {
  std::vector<QualityLink> links = qualityLinks(videoInfo);
  if (links.empty()) return std::nullopt;
  return std::move(links.front());
}

void endBatch(const char* statusText) {
  SetWindowTextA(标签1, statusText);
  EnableWindow(按钮1, TRUE);
  batchProgress.underway = false;
}

void resolveBatchItem(int item, int) {
  bool open = true;
  try {
    open = resolveAndList(item);
  } catch (...) {
    // Out of memory for this item: it counts like an item without links, so the batch still ends.
  }
  if (!open) return;
  // Counted on the GUI thread, where the batch's record lives, so no step is lost and exactly one
  // item ends the batch; the gate keeps a stopped batch from counting (and keeps the main window's
  // handle valid while it is read).
  runControlUpdate([] { runOnGuiThread(countFinishedItem); });
}

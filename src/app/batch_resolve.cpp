#include "app/batch_resolve.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

#include "app/controls.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/single_parse.h"
#include "text/cutting.h"
#include "text/delay.h"
#include "web/timed_fetch.h"
#include "workers/worker_pool.h"

Text batchSite;


std::optional<QualityLink> bestQualityLink(std::string_view videoInfo) {
  std::vector<QualityLink> links = qualityLinks(videoInfo);
  if (links.empty()) return std::nullopt;
  return std::move(links.front());
}

void resolveBatchItem(int item, int) {
  // The batch arrays are read through the gate too: after a stop, a later parse may replace them.
  Text videoId;
  Text site;
  const bool open = runControlUpdate([&] {
    if (item < 1 || item > static_cast<int>(batchItems.size())) return;
    const Text& entry = batchItems[static_cast<std::size_t>(item - 1)];
    videoId = batchKind == 1 ? textAfterLast(entry, "/") : entry;
    site = batchSite;
  });
  if (!open) return;

  Text url = site + Text(videoInfoPath) + videoId;
  const ByteSet videoInfo = timedFetch(url);
  const std::optional<QualityLink> choice = bestQualityLink(videoInfo);

  if (choice) {
    int row = -1;
    if (!runControlUpdate([&] { row = listAppendRow(超级列表框1, choice->caption); })) return;
    pumpingDelay(500);
    const bool filled = runControlUpdate([&] {
      // Fewer titles than items: the row gets an empty title rather than a read past the array.
      const Text title = item <= static_cast<int>(batchTitles.size()) ? batchTitles[static_cast<std::size_t>(item - 1)] : Text();
      if (row < 0) return;
      listSetCell(超级列表框1, row, 1, title);
      listSetCell(超级列表框1, row, 2, choice->link);
    });
    if (!filled) return;
  }

  // The step and the completion check are one update: no step is lost, and exactly one item sees
  // the final count.
  runControlUpdate([] {
    const int position = static_cast<int>(SendMessageA(进度条1, PBM_GETPOS, 0, 0)) + 1;
    SendMessageA(进度条1, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    if (static_cast<int>(batchItems.size()) == position) {
      SetWindowTextA(标签1, batchDoneText);
      EnableWindow(按钮1, TRUE);
    }
  });
}

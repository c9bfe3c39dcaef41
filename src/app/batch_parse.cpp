#include "app/batch_parse.h"

#include <windows.h>
#include <commctrl.h>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "skin/core/window_geometry.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/single_parse.h"
#include "text/cutting.h"
#include "text/encoding.h"
#include "text/regex_matcher.h"
#include "web/http_request.h"
#include "web/process_window.h"
#include "web/wire.h"
#include "workers/worker_pool.h"

namespace {

constexpr int playlistThreads = 10;
constexpr int fanclubThreads = 5;
constexpr std::string_view anchorLinkMarker = "\" href=\"";

// True when an answer came and it was not an error status: a page that merely lists nothing is
// fetched all the same.
bool pageWasFetched(std::string_view rawHeaders) {
  const int status = responseStatus(rawHeaders);
  return status > 0 && status < 400;
}

}  // namespace

int batchKindOf(std::string_view address) {
  if (address.find("playlist") != std::string_view::npos) return 2;
  if (address.find("fanclub") != std::string_view::npos) return 1;
  return 0;
}

BatchPage playlistItems(std::string_view page) {
  BatchPage result;
  result.kind = 2;
  allBetween(page, "<span name=\"videoId\">", "</span>", result.items);
  allBetween(page, "<span name=\"title\">", "</span>", result.titles);
  // Paired by index: extra titles are never used, missing ones are empty.
  result.titles.resize(result.items.size());
  return result;
}

BatchPage fanclubItems(std::string_view page, std::string_view origin) {
  BatchPage result;
  result.kind = 1;
  const Text list = textBetween(page, "<div class=\"mv_list\">", "<div class=\"page-nav\">");
  TextArray anchors;
  allBetween(list, "<a target=\"_blank\" title=\"", "\"><img", anchors);
  for (const Text& anchor : anchors) {
    const int split = findText(anchor, anchorLinkMarker);
    if (split < 1) continue;
    result.titles.push_back(anchor.substr(0, static_cast<std::size_t>(split - 1)));
    result.items.push_back(Text(origin) + anchor.substr(static_cast<std::size_t>(split - 1) + anchorLinkMarker.size()));
  }
  return result;
}

void onBatchParseClicked() {
  // One batch at a time: its pool threads read the batch arrays until its last item is counted.
  if (batchProgress.underway) return;
  const Text address = windowText(编辑框2);
  const int kind = batchKindOf(address);
  if (kind == 0) {
    ownedMessageBox(batchAddressMessage, MB_ICONINFORMATION, "提示信息", MainWindow);
    return;
  }
  batchProgress = {true, 0, 0};
  SetWindowTextA(标签1, batchParsingText);
  listDeleteAllRows(超级列表框1);
  SendMessageA(进度条1, PBM_SETPOS, 0, 0);
  EnableWindow(按钮1, FALSE);

  // The fetch processes this thread's messages while it waits: the window may be gone after it.
  const HWND window = MainWindow;
  Text url = address;
  Text rawHeaders;
  const ByteSet body = fetchPage(url, 0, {}, nullptr, {}, {}, 0, &rawHeaders);
  if (mainWindowGone(window)) return;
  if (!pageWasFetched(rawHeaders)) {
    endBatch(batchPageFailedText);
    ownedMessageBox(batchPageFailedMessage, MB_ICONINFORMATION, "提示信息", MainWindow);
    return;
  }

  const Text page = utf8ToGbk(body);
  const Text origin = siteOrigin(address);
  BatchPage found = kind == 2 ? playlistItems(page) : fanclubItems(page, origin);
  // Written before the pool starts, while no other batch runs; the pool threads only read them.
  batchKind = found.kind;
  batchItems = std::move(found.items);
  batchTitles = std::move(found.titles);
  batchSite = origin;
  const int count = static_cast<int>(batchItems.size());
  batchProgress.itemCount = count;
  SendMessageA(进度条1, PBM_SETRANGE32, 0, count);
  // Nothing to resolve: the batch ends here, as the last item would end it.
  if (count == 0) {
    endBatch(batchDoneText);
    return;
  }
  SetWindowTextA(标签1, batchFetchingText);
  if (!startBatchWork(resolveBatchItem, std::nullopt, count, kind == 2 ? playlistThreads : fanclubThreads, 1)) {
    endBatch(batchDoneText);
  }
}

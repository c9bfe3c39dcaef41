#include "app/batch_parse.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/globals.h"
#include "app/gui_call.h"
#include "app/list_view.h"
#include "app/single_parse.h"
#include "skin/core/window_geometry.h"
#include "text/cutting.h"
#include "text/encoding.h"
#include "text/html_references.h"
#include "text/regex_matcher.h"
#include "text/thread_start.h"
#include "web/http_request.h"
#include "web/process_window.h"
#include "web/thread_wait.h"
#include "web/wire.h"
#include "workers/worker_pool.h"

namespace {

constexpr int playlistThreads = 10;
constexpr int fanclubThreads = 5;
constexpr std::string_view anchorLinkMarker = "\" href=\"";
// Shows the box of a batch whose threads could not start, from the message loop: the failure is
// found on a pool thread, which must not wait for a modal box.
constexpr UINT_PTR batchFailedBoxTimer = 3;

// True when an answer came and it was not an error status: a page that merely lists nothing is
// fetched all the same.
bool pageWasFetched(std::string_view rawHeaders) {
  const int status = responseStatus(rawHeaders);
  return status > 0 && status < 400;
}

void CALLBACK showBatchWorkFailedBox(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  ownedMessageBox(batchWorkFailedMessage, MB_ICONINFORMATION, "提示信息", MainWindow);
}

// The batch ends as failed (GUI thread): 按钮1 comes back at once, the box follows.
void endBatchWorkFailed() {
  endBatch(batchWorkFailedText);
  SetTimer(MainWindow, batchFailedBoxTimer, 0, showBatchWorkFailedBox);
}

// A run thread of the pool could not start (the pool's coordinator thread).
void onBatchThreadFailed() { runOnGuiThread(endBatchWorkFailed); }

// One scan of a fetched page, shared by the GUI thread and the scanning thread; whichever is done
// last frees it. The GUI thread reads `found` only after the thread has ended.
struct PageScan {
  ByteSet body;
  int kind = 0;
  Text address;
  std::vector<MvRecord> found;
};

void scanPage(PageScan& scan) {
  scan.found = scanBatchPage(std::move(scan.body), scan.kind, scan.address);
}

// Out of memory: no items, and the program goes on.
void scanFailed(PageScan& scan) { scan.found.clear(); }

// The items of the page, found on a thread of its own while this thread keeps answering: a page
// may be as large as the answer limit, and the matcher takes its time over one. Nothing when the
// thread could not be started or a quit request ended the wait.
std::optional<std::vector<MvRecord>> scanPagePumping(ByteSet body, int kind, const Text& address) {
  auto scan = std::make_shared<PageScan>();
  scan->body = std::move(body);
  scan->kind = kind;
  scan->address = address;
  const KernelHandle thread = startSharedThread<scanPage, scanFailed>(ThreadRole::pageScan, scan);
  if (!thread) return std::nullopt;
  if (waitForThreadPumping(thread.get(), INFINITE, QS_ALLINPUT) != ThreadWaitEnd::finished)
    return std::nullopt;
  return std::move(scan->found);
}

}  // namespace

int batchKindOf(std::string_view address) {
  if (address.find("playlist") != std::string_view::npos) return 2;
  if (address.find("fanclub") != std::string_view::npos) return 1;
  return 0;
}

namespace {

// The items of a page with their titles as the page writes them (character references not yet
// decoded).
BatchPage playlistCut(std::string_view page) {
  BatchPage result;
  result.kind = 2;
  allBetween(page, "<span name=\"videoId\">", "</span>", result.items);
  allBetween(page, "<span name=\"title\">", "</span>", result.titles);
  // Paired by index: extra titles are never used, missing ones are empty.
  result.titles.resize(result.items.size());
  return result;
}

BatchPage fanclubCut(std::string_view page, std::string_view origin) {
  BatchPage result;
  result.kind = 1;
  const Text list = textBetween(page, "<div class=\"mv_list\">", "<div class=\"page-nav\">");
  TextArray anchors;
  allBetween(list, "<a target=\"_blank\" title=\"", "\"><img", anchors);
  for (const Text& anchor : anchors) {
    const int split = findText(anchor, anchorLinkMarker);
    if (split < 1) continue;
    result.titles.push_back(anchor.substr(0, static_cast<std::size_t>(split - 1)));
    result.items.push_back(Text(origin) + anchor.substr(static_cast<std::size_t>(split - 1) +
                                                        anchorLinkMarker.size()));
  }
  return result;
}

BatchPage cutPage(std::string_view page, int kind, std::string_view origin) {
  return kind == 2 ? playlistCut(page) : fanclubCut(page, origin);
}

BatchPage decoded(BatchPage page) {
  for (Text& title : page.titles) title = decodeCharacterReferences(title);
  return page;
}

}  // namespace

BatchPage playlistItems(std::string_view page) { return decoded(playlistCut(page)); }

BatchPage fanclubItems(std::string_view page, std::string_view origin) {
  return decoded(fanclubCut(page, origin));
}

std::vector<MvRecord> scanBatchPage(ByteSet utf8Page, int kind, std::string_view address) {
  const Text origin = siteOrigin(address);
  const Text page = utf8ToGbk(utf8Page);
  // The full titles come from the page with the characters code page 936 lacks kept as
  // references: the same page but for those, so its titles pair with the items by index. Most
  // pages have none, and are not scanned twice.
  Text keeping = utf8ToGbkKeepingOthers(utf8Page);
  ByteSet().swap(utf8Page);  // a page may be as large as the answer limit
  if (keeping == page) Text().swap(keeping);
  BatchPage cut = cutPage(page, kind, origin);
  const TextArray keptTitles = keeping.empty() ? cut.titles : cutPage(keeping, kind, origin).titles;
  cut = decoded(std::move(cut));
  std::vector<MvRecord> records;
  records.reserve(cut.items.size());
  for (std::size_t i = 0; i < cut.items.size(); ++i) {
    const Text& item = cut.items[i];
    // A playlist lists video ids; a fan-club page links each MV's own page, named by the id.
    records.push_back(
        {.videoId = cut.kind == 1 ? textAfterLast(item, "/") : item,
         .page = cut.kind == 1 ? item : Text(address),
         .title = MvTitle(cut.titles[i], i < keptTitles.size()
                                             ? decodeCharacterReferencesWide(keptTitles[i])
                                             : std::wstring())});
  }
  return records;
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
  ByteSet body = fetchPage(url, {.rawHeadersOut = &rawHeaders});
  if (mainWindowGone(window)) return;
  if (!pageWasFetched(rawHeaders)) {
    endBatch(batchPageFailedText);
    ownedMessageBox(batchPageFailedMessage, MB_ICONINFORMATION, "提示信息", MainWindow);
    return;
  }

  std::optional<std::vector<MvRecord>> scanned = scanPagePumping(std::move(body), kind, address);
  if (mainWindowGone(window)) return;
  if (!scanned) {
    endBatchWorkFailed();
    return;
  }
  // Written before the pool starts, while no other batch runs; the pool threads only read them.
  batchItems = std::move(*scanned);
  batchSite = siteOrigin(address);
  const int count = static_cast<int>(batchItems.size());
  batchProgress.itemCount = count;
  SendMessageA(进度条1, PBM_SETRANGE32, 0, count);
  // Nothing to resolve: the batch ends here, as the last item would end it.
  if (count == 0) {
    endBatch(batchDoneText);
    return;
  }
  SetWindowTextA(标签1, batchFetchingText);
  if (!startBatchWork(resolveBatchItem, std::nullopt, count,
                      kind == 2 ? playlistThreads : fanclubThreads, 1, onBatchThreadFailed)) {
    endBatchWorkFailed();
  }
}

/*
 * Drives a batch through the main window's own controls and works out, from the demo catalogue,
 * what the list should then hold. A test starts the batch, waits for its end, then compares the
 * rows read from the list with the expected ones. The expected rows come back sorted while the
 * list is read in its own order, so the rows read need sorting before the two are compared.
 */
#include "batch_window_fixture.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <tuple>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "site/catalogue.h"
#include "site/pages.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

void BatchWindowTest::SetUp() {
  DownloadWindowTest::SetUp();
  setCurrentPage(1);
}

void BatchWindowTest::startBatch(const std::string& address) {
  SetWindowTextA(编辑框2, address.c_str());
  PostMessageA(按钮1, BM_CLICK, 0, 0);
}

bool BatchWindowTest::waitForBatchEnd(int timeoutMs) {
  // Counted on entry, so a message box seen before this call does not end the wait.
  const std::size_t boxesBefore = boxes.seen().size();
  return testsupport::waitUntil(
      [&] {
        // The completing item sets the text, then enables the button (from its own thread).
        return (windowText(标签1) == batchDoneText && IsWindowEnabled(按钮1)) ||
               boxes.seen().size() > boxesBefore;
      },
      timeoutMs);
}

// Playlists are searched before fan clubs and the first match wins; an unknown name gives an empty
// vector.
std::vector<int> demoListIds(const char* name) {
  for (const auto& list : demoPlaylists())
    if (list.name == name) return list.ids;
  for (const auto& list : demoFanclubs())
    if (list.name == name) return list.ids;
  return {};
}

std::vector<BatchRow> BatchWindowTest::rows() const { return listRows(超级列表框1); }

std::vector<BatchRow> listRows(HWND list) {
  std::vector<BatchRow> result;
  for (int row = 0; row < listRowCount(list); ++row) {
    result.push_back({listCell(list, row, 0), listCell(list, row, 1), listCell(list, row, 2)});
  }
  return result;
}

std::vector<BatchRow> BatchWindowTest::expectedRows(const std::vector<int>& ids) const {
  // Indexed by the numeric value of LinkKind, so the order here must follow that enum.
  static const char* const captions[] = {"", "超清", "高清", "普清", "普清", "普清"};
  std::vector<BatchRow> result;
  for (int id : ids) {
    const DemoMv& mv = *findDemoMv(id);
    const auto links = videoInfoLinks(mv, site.knobs().mediaDomain, site.port());
    // The first kind in allLinkKinds that the MV offers gives the row and ends the loop, so that
    // array's order decides which quality is expected.
    for (LinkKind kind : allLinkKinds) {
      const auto link =
          std::find_if(links.begin(), links.end(), [&](const auto& l) { return l.kind == kind; });
      if (link == links.end()) continue;
      result.push_back({captions[static_cast<int>(kind)], utf8ToGbk(toolTitle(mv)), link->link});
      break;
    }
  }
  return sortedRows(result);
}

std::vector<int> BatchWindowTest::videoInfoRequests() const {
  std::vector<int> ids;
  for (const SiteLogEntry& entry : site.log().entries()) {
    if (entry.kind == RequestKind::videoInfo) ids.push_back(entry.mvId);
  }
  // Sorted so the order of the requests does not matter; repeats stay, so an MV asked for twice
  // shows up twice.
  std::sort(ids.begin(), ids.end());
  return ids;
}

void PrintTo(const BatchRow& row, std::ostream* out) {
  *out << "{" << row.quality << ", " << row.title << ", " << row.link << "}";
}

std::vector<BatchRow> sortedRows(std::vector<BatchRow> rows) {
  // By title, then link: two MVs can share a title (in code page 936 too), and the rows come in
  // the order their threads end.
  std::sort(rows.begin(), rows.end(), [](const BatchRow& a, const BatchRow& b) {
    // Quality comes last so that only rows equal in all three fields tie, which makes the order
    // repeatable.
    return std::tie(a.title, a.link, a.quality) < std::tie(b.title, b.link, b.quality);
  });
  return rows;
}

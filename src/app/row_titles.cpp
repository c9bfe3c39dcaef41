#include "app/row_titles.h"

#include <commctrl.h>

#include <map>

#include "app/list_view.h"
#include "text/encoding.h"

namespace {

// Per list, the full titles by row. GUI thread only (see the header).
std::map<HWND, std::map<int, std::wstring>> titles;

// Rows at or after `from` move by `delta`; a row moved below `from` by a deletion is gone.
void shiftRows(std::map<int, std::wstring>& rows, int from, int delta) {
  std::map<int, std::wstring> shifted;
  for (auto& [row, title] : rows)
    shifted.emplace(row >= from ? row + delta : row, std::move(title));
  rows = std::move(shifted);
}

}  // namespace

void listSetTitle(HWND list, int row, const Text& title, const std::wstring& wideTitle) {
  if (wideTitle.empty() || gbkHoldsAll(wideTitle)) {
    listSetCell(list, row, 1, title);
  } else {
    listSetCellWide(list, row, 1, wideTitle);
  }
  if (row >= 0 && row < listRowCount(list)) titles[list][row] = wideTitle;
}

std::wstring listRowTitle(HWND list, int row) {
  const auto found = titles.find(list);
  if (found == titles.end()) return {};
  const auto title = found->second.find(row);
  if (title == found->second.end()) return {};
  // A cell filled since by other means (or a list that reuses a destroyed one's handle) no longer
  // shows the record's title: the record is stale.
  if (wideToGbk(title->second) != listCell(list, row, 1)) return {};
  return title->second;
}

void rowTitlesTrackNotification(const NMHDR& header) {
  const HWND list = header.hwndFrom;
  const auto found = titles.find(list);
  if (found == titles.end()) return;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  switch (header.code) {
    case LVN_INSERTITEM:
      shiftRows(found->second, change.iItem, 1);
      return;
    case LVN_DELETEITEM:
      found->second.erase(change.iItem);
      shiftRows(found->second, change.iItem + 1, -1);
      return;
    case LVN_DELETEALLITEMS:
      titles.erase(found);
      return;
    default:
      return;
  }
}

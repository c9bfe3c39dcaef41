#include "app/row_records.h"

#include <commctrl.h>

#include <map>

#include "app/download_record.h"
#include "app/download_status.h"
#include "app/list_view.h"

namespace {

struct KeptRecord {
  HWND list;
  MvRecord record;
};

// By key, the records of the rows that hold them. Keys start at 1: a row added without a record
// holds 0. GUI thread only (see the header).
std::map<LPARAM, KeptRecord> records;
LPARAM lastKey = 0;

LPARAM rowKey(HWND list, int row) {
  if (row < 0 || row >= listRowCount(list)) return 0;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

MvRecord* recordOf(HWND list, int row) {
  const auto found = records.find(rowKey(list, row));
  return found == records.end() || found->second.list != list ? nullptr : &found->second.record;
}

}  // namespace

int listAppendRecordRow(HWND list, MvRecord record) {
  const LPARAM key = ++lastKey;
  const int row = listAppendRow(list, record.quality, key);
  if (row < 0) return row;
  if (downloadedAlready(record)) listSetCell(list, row, statusColumn, downloadedText);
  records.insert_or_assign(key, KeptRecord{list, std::move(record)});
  return row;
}

void listFillRecordRow(HWND list, int row, const MvTitle& title, const Text& link) {
  MvRecord* record = recordOf(list, row);
  if (!record) return;
  record->title = title;
  record->link = link;
  if (title.needsWide()) {
    listSetCellWide(list, row, 1, title.wide());
  } else {
    listSetCell(list, row, 1, title.gbk());
  }
  listSetCell(list, row, 2, link);
}

const MvRecord* listRowRecord(HWND list, int row) { return recordOf(list, row); }

std::size_t listRecordCount(HWND list) {
  std::size_t count = 0;
  for (const auto& [key, kept] : records) count += kept.list == list;
  return count;
}

void rowRecordsTrackNotification(const NMHDR& header) {
  // A list that is cleared at once tells each row's deletion too, unless its parent declines.
  if (header.code == LVN_DELETEITEM)
    records.erase(reinterpret_cast<const NMLISTVIEW&>(header).lParam);
}

void clearRowRecords() { records.clear(); }

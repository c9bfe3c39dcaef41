#include "app/download_status.h"

#include "app/controls.h"
#include "app/download_record.h"
#include "app/list_view.h"
#include "app/row_records.h"

void showDownloadStatus(HWND list, int row, const MvRecord& record) {
  const Text shown = downloadedAlready(record) ? Text(downloadedText) : Text();
  // An unchanged cell is left alone: a list of hundreds of rows is not repainted for nothing.
  if (listCell(list, row, statusColumn) != shown) listSetCell(list, row, statusColumn, shown);
}

void refreshDownloadStatus(const MvRecord& record) {
  for (HWND list : {超级列表框1, 超级列表框2}) {
    if (!list) continue;
    const int rows = listRowCount(list);
    for (int row = 0; row < rows; ++row) {
      const MvRecord* shown = listRowRecord(list, row);
      if (shown && shown->videoId == record.videoId && shown->quality == record.quality)
        showDownloadStatus(list, row, *shown);
    }
  }
}

// A real main window with the demo site in the same process, driven on page 2: type a playlist or
// fan-club address, press "批量解析" and wait for the batch to end.
#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "download_window_fixture.h"

// One row of 超级列表框1 (or of 超级列表框2, which has the same cells).
struct BatchRow {
  std::string quality;
  std::string title;
  std::string link;
  bool operator==(const BatchRow&) const = default;
};

class BatchWindowTest : public DownloadWindowTest {
 protected:
  void SetUp() override;

  // Types the address into 编辑框2 and clicks 按钮1 the way a user does (the click is posted).
  void startBatch(const std::string& address);
  // Waits until 标签1 says the batch is complete and 按钮1 is enabled again (or a message box
  // came). False on time-out.
  bool waitForBatchEnd(int timeoutMs = 30000);
  // Every row of 超级列表框1, in list order.
  std::vector<BatchRow> rows() const;
  // The row the batch must list for an MV: its best quality, its title as the page gives it (code
  // page 936) and the link as the site names it; no row for an MV without links.
  std::vector<BatchRow> expectedRows(const std::vector<int>& ids) const;
  // The MV ids of the video-info requests the site answered.
  std::vector<int> videoInfoRequests() const;
};

// The MV ids of a demo playlist or fan-club page, in page order.
std::vector<int> demoListIds(const char* name);
// Every row of a result list (either list's rows have these three cells), in list order.
std::vector<BatchRow> listRows(HWND list);
// Rows sorted (rows arrive in the order their items finish, not in page order).
std::vector<BatchRow> sortedRows(std::vector<BatchRow> rows);
// How a failed expectation shows a row.
void PrintTo(const BatchRow& row, std::ostream* out);

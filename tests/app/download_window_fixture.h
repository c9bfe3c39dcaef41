// A real main window with the demo site in the same process: parse an MV address as a user does,
// double-click a result row, and wait for the end of a download run. The program folder is this
// test program's folder; the files the program writes there are removed before and after a test.
#pragma once

#include <string>
#include <vector>

#include "app_fixture.h"
#include "message_boxes.h"
#include "site/demo_site.h"
#include "site/media.h"

class DownloadWindowTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Types the address into 编辑框1, clicks 按钮2 and waits until the parse has ended (the group
  // caption no longer says it is parsing, or a message box came). False on time-out.
  bool parse(const std::string& address, int timeoutMs = 20000);
  std::string mvAddress(int id) const { return site.url("/video/" + std::to_string(id)); }
  // Double-clicks the row of 超级列表框2 with the mouse (the list selects it and notifies).
  void doubleClickRow(int row);
  // One video for `startQueue`: its title, MV id and link kind (quality "超清").
  struct QueuedRow {
    const char* title;
    int id;
    demosite::LinkKind kind;
  };
  // Fills 超级列表框1 as a batch does, selects every row and clicks "批量下载".
  void startQueue(const std::vector<QueuedRow>& rows);
  // Waits until a download run has ended with the "下载完毕!" box. False on time-out.
  bool waitForRunEnd(int timeoutMs = 60000);
  // The run's closing box, or an empty one.
  SeenMessageBox closingBox() const;
  std::string mvFolder() const;
  std::string gbkTitle(int id) const;  // the title as the tool lists it

  static void removeProgramFiles();

  demosite::DemoSite site;
  MessageBoxCloser boxes;
};

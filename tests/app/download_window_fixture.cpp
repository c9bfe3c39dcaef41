/*
 * Plays the user against the real main window: actions are posted as window messages, and the
 * outcome is read from captions, the button's state and the boxes caught so far while messages are
 * pumped. The site starts before the window and stops after it, so the window has a site for its
 * whole life. The program's files are deleted at both ends, so a run that broke off can't colour
 * the next test.
 */
#include "download_window_fixture.h"

#include <commctrl.h>

#include "app/controls.h"
#include "app/download_record.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"
#include "text/encoding.h"

void DownloadWindowTest::removeProgramFiles() {
  DeleteFileA(settingsFilePath().c_str());
  DeleteFileA(linksFilePath().c_str());
  DeleteFileW(downloadRecordPath().c_str());
  // Wide names: a video named after a Korean or Japanese title has characters 936 lacks.
  testsupport::removeFolder(testsupport::widen(videoFolderPath()));
}

void DownloadWindowTest::SetUp() {
  removeProgramFiles();
  ASSERT_TRUE(site.start());
  MainWindowTest::SetUp();
  // No retries unless a test asks for them: a fault then ends its task at once.
  downloadManager.setRetryDelays({});
}

void DownloadWindowTest::TearDown() {
  // The manager is global and outlives the fixture, so the empty delay list from SetUp has to be
  // undone here.
  downloadManager.setRetryDelays(defaultRetryDelaysMs);
  MainWindowTest::TearDown();
  site.stop();
  removeProgramFiles();
}

bool DownloadWindowTest::parse(const std::string& address, int timeoutMs) {
  SetWindowTextA(编辑框1, address.c_str());
  // Counted before the click, so that a box from an earlier parse can't end this wait.
  const std::size_t boxesBefore = boxes.seen().size();
  PostMessageA(按钮2, BM_CLICK, 0, 0);
  // Lets the posted click run first; the caption may still show the end of the previous parse.
  testsupport::pumpFor(50);
  return testsupport::waitUntil(
      [&] { return windowText(分组框4) == "解析完毕！" || boxes.seen().size() > boxesBefore; },
      timeoutMs);
}

void DownloadWindowTest::doubleClickRow(int row) {
  // LVM_GETITEMRECT reads the wanted part from `left` and then overwrites the whole rectangle.
  RECT rect{LVIR_LABEL};
  SendMessageA(超级列表框2, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  const LPARAM point = MAKELPARAM(rect.left + 10, (rect.top + rect.bottom) / 2);
  // Posted like real input: the list tracks the mouse between button down and up from its queue.
  PostMessageA(超级列表框2, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageA(超级列表框2, WM_LBUTTONUP, 0, point);
  PostMessageA(超级列表框2, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  PostMessageA(超级列表框2, WM_LBUTTONUP, 0, point);
  testsupport::pumpFor(100);
}

void DownloadWindowTest::startQueue(const std::vector<QueuedRow>& rows) {
  for (const QueuedRow& row : rows) {
    const int index =
        listAppendRecordRow(超级列表框1, {.videoId = std::to_string(row.id),
                                          .quality = "超清",
                                          .page = site.url("/video/" + std::to_string(row.id))});
    listFillRecordRow(
        超级列表框1, index, MvTitle(row.title),
        demosite::mediaLink(row.id, row.kind, demosite::defaultMediaDomain, site.port()));
    listSelectRow(超级列表框1, index, true);
  }
  testsupport::pumpMessages();
  // Posted, so this returns before the click is handled; the run begins once the caller pumps
  // messages.
  PostMessageA(按钮3, BM_CLICK, 0, 0);
}

bool DownloadWindowTest::waitForRunEnd(int timeoutMs) {
  return testsupport::waitUntil(
      [&] { return !closingBox().text.empty() && IsWindowEnabled(按钮3); }, timeoutMs);
}

SeenMessageBox DownloadWindowTest::closingBox() const {
  // Finds the earliest box with this caption, so a test with several runs must look at
  // `boxes.seen()` itself.
  for (const SeenMessageBox& box : boxes.seen()) {
    if (box.caption == "信息：") return box;
  }
  return {};
}

std::string DownloadWindowTest::mvFolder() const { return videoFolderPath(); }

std::string DownloadWindowTest::gbkTitle(int id) const {
  const demosite::DemoMv& mv = *demosite::findDemoMv(id);
  return mv.emptyOgTitle ? std::string() : utf8ToGbk(demosite::toolTitle(mv));
}

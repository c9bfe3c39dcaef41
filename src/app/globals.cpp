#include "app/globals.h"

#include "app/row_records.h"
#include "skin/core/skin_registry.h"
#include "skin/frame/message_box_hook.h"
#include "web/process_window.h"

std::vector<MvRecord> downloadLinks;
Text downloadFolder;
int queuePosition = 0;
std::atomic<int> taskFinished{0};
Text currentLink;
std::atomic<double> totalSize{0.0};
DownloadTask downloadTask;
DownloadManager downloadManager;
std::vector<MvRecord> batchItems;
BatchProgress batchProgress;
SkinPanel tabPanel;
SkinPanel logoPanel;
ButtonBar pageBar;

void initGlobals() {
  // The web layer's boxes are the skin's.
  setMessageBoxShow(skinnedMessageBox);
  downloadLinks.clear();
  downloadFolder.clear();
  queuePosition = 0;
  taskFinished = 0;
  currentLink.clear();
  totalSize = 0.0;
  downloadTask = DownloadTask{};
  downloadManager.end();
  batchItems.clear();
  clearRowRecords();
  batchProgress = {};
  tabPanel = SkinPanel{};
  logoPanel = SkinPanel{};
  pageBar = ButtonBar{};
  defaultWorkerCount = 30;
}

void releaseGlobals() {
  // First the download manager: a running task is stopped before the state it reports into goes.
  downloadManager.end();
  downloadTask = DownloadTask{};
  // Frees the memory now rather than at static destruction, so nothing of the run outlives the
  // exit processing.
  std::vector<MvRecord>().swap(downloadLinks);
  Text().swap(downloadFolder);
  Text().swap(currentLink);
  std::vector<MvRecord>().swap(batchItems);
  batchProgress = {};
  queuePosition = 0;
  taskFinished = 0;
  totalSize = 0.0;
  // The widgets whose hosts still live (their animation players end first), then the records of
  // windows still registered with the skin, and the DCs they hold.
  clearSkinPanels();
  clearButtonBars();
  tabPanel = SkinPanel{};
  logoPanel = SkinPanel{};
  pageBar = ButtonBar{};
  clearSkinWindows();
  clearRowRecords();
}

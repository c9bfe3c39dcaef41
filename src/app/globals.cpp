#include "app/globals.h"

#include "skin/core/skin_registry.h"
#include "skin/frame/message_box_hook.h"
#include "web/process_window.h"

std::vector<int> selectedRows;
TextArray downloadLinks;
Text downloadFolder;
int queuePosition = 0;
std::atomic<int> taskFinished{0};
Text currentLink;
std::atomic<double> totalSize{0.0};
DownloadTask downloadTask;
DownloadManager downloadManager;
int batchKind = 0;
TextArray batchItems;
TextArray batchTitles;
std::vector<std::wstring> batchWideTitles;
BatchProgress batchProgress;
SkinPanel tabPanel;
SkinPanel logoPanel;
ButtonBar pageBar;

void initGlobals() {
  // The web layer's boxes are the skin's.
  setMessageBoxShow(skinnedMessageBox);
  selectedRows.clear();
  downloadLinks.clear();
  downloadFolder.clear();
  queuePosition = 0;
  taskFinished = 0;
  currentLink.clear();
  totalSize = 0.0;
  downloadTask = DownloadTask{};
  downloadManager.end();
  batchKind = 0;
  batchItems.clear();
  batchTitles.clear();
  batchWideTitles.clear();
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
  std::vector<int>().swap(selectedRows);
  TextArray().swap(downloadLinks);
  Text().swap(downloadFolder);
  Text().swap(currentLink);
  TextArray().swap(batchItems);
  TextArray().swap(batchTitles);
  std::vector<std::wstring>().swap(batchWideTitles);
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
}

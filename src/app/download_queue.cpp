#include "app/download_queue.h"

#include <windows.h>
#include <commctrl.h>

#include <map>

#include "app/controls.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/row_titles.h"
#include "download/download_files.h"
#include "download/file_names.h"
#include "skin/controls/label_skin.h"
#include "text/cutting.h"
#include "text/encoding.h"

namespace {

// GUI thread only: written by the start handlers and the single parse, read by the timers.
TextArray titles;
std::vector<std::wstring> wideTitles;  // the same titles whole, from the rows' records
TextArray failures;
std::map<Text, Text> videoIds;
// The task at `queuePosition` was refused by the manager (it never started).
bool taskRefused = false;

// Why a refused task is missing, as the closing box names it.
constexpr const char* refusedTaskText = "下载任务未能启动";

Text trimmed(const Text& text) { return Text(trimBlanks(text)); }

// Names the task at `queuePosition` among the failed ones.
void noteFailure(const Text& reason) {
  const Text title = queuePosition >= 1 && queuePosition <= static_cast<int>(titles.size())
                         ? titles[queuePosition - 1]
                         : currentLink;
  failures.push_back((title.empty() ? currentLink : title) + "：" + reason);
}

void startTimers(UINT progressPeriod) {
  SetTimer(MainWindow, 时钟, progressPeriod, nullptr);
  SetTimer(MainWindow, 时钟1, 1000, nullptr);
}

// The common part of both starts, after the links file has been written: settings, state, first
// task. An empty queue ends the start here.
void startRun(UINT progressPeriod) {
  downloadFolder = videoFolderPath();
  writeDownloadSettings(downloadFolder, linksFilePath());
  if (downloadLinks.empty()) return;
  ensureFolder(downloadFolder);
  failures.clear();
  EnableWindow(按钮3, FALSE);
  startTimers(progressPeriod);
  queuePosition = 1;
  taskFinished = 0;
  prepareCurrentTask();
  startCurrentDownload();
}

}  // namespace

bool downloadRunUnderway() { return 按钮3 && !IsWindowEnabled(按钮3); }

const TextArray& failedDownloads() { return failures; }

void rememberVideoId(const Text& link, const Text& videoId) { videoIds[trimmed(link)] = videoId; }

void forgetVideoIds() { videoIds.clear(); }

std::size_t rememberedVideoIdCount() { return videoIds.size(); }

void prepareCurrentTask() {
  if (queuePosition < 1 || queuePosition > static_cast<int>(titles.size())) return;
  const Text& title = titles[queuePosition - 1];
  const std::wstring wideTitle = queuePosition <= static_cast<int>(wideTitles.size())
                                     ? wideTitles[queuePosition - 1]
                                     : std::wstring();
  // A title code page 936 holds is shown and named as it always was; another one whole.
  const bool whole = !wideTitle.empty() && !gbkHoldsAll(wideTitle);
  if (whole) {
    setLabelWideText(标签4, wideTitle);
  } else {
    SetWindowTextA(标签4, title.c_str());
  }
  const Text link = queuePosition <= static_cast<int>(downloadLinks.size())
                        ? trimmed(downloadLinks[queuePosition - 1])
                        : Text();
  const auto id = videoIds.find(link);
  const Text fallback = id == videoIds.end() ? Text() : id->second;
  downloadTask.wideLocalFile =
      gbkToWide(downloadFolder) + L"\\" + fileTitleFor(title, wideTitle, fallback) + L".flv";
  downloadTask.localFile = wideToGbk(downloadTask.wideLocalFile);
}

void onBatchDownloadClicked() {
  SendMessageA(进度条1, PBM_SETRANGE32, 0, 100);
  if (downloadRunUnderway())
    return;  // one run at a time: a second start would be refused by the manager
  selectedRows = listSelectedRows(超级列表框1);
  if (selectedRows.empty()) return;
  downloadLinks.clear();
  titles.clear();
  wideTitles.clear();
  Text fileText;
  for (int row : selectedRows) {
    const Text link = listCell(超级列表框1, row, 2);
    fileText += link + "\r\n";
    if (link.empty()) continue;
    downloadLinks.push_back(link);
    // Titles follow the links, so a row without a link cannot shift the names of the others.
    titles.push_back(listCell(超级列表框1, row, 1));
    wideTitles.push_back(listRowTitle(超级列表框1, row));
  }
  writeWholeFile(linksFilePath(), fileText);
  startRun(50);
}

void onSingleResultDoubleClicked() {
  if (downloadRunUnderway()) return;
  selectedRows = listSelectedRows(超级列表框2);
  if (selectedRows.empty()) return;
  const int row = selectedRows.front();
  const Text link = listCell(超级列表框2, row, 2);
  // A row whose link is not filled in yet (the parse adds it a moment after the row): the files
  // keep the last start's links and nothing starts.
  if (trimmed(link).empty()) return;
  downloadLinks.clear();
  titles.clear();
  wideTitles.clear();
  writeWholeFile(linksFilePath(), link);
  downloadLinks.push_back(link);
  titles.push_back(listCell(超级列表框2, row, 1));
  wideTitles.push_back(listRowTitle(超级列表框2, row));
  startRun(100);
}

bool startCurrentDownload() {
  if (queuePosition < 1 || queuePosition > static_cast<int>(downloadLinks.size())) return false;
  currentLink = trimmed(downloadLinks[queuePosition - 1]);
  downloadTask.kind = downloadKind;
  downloadTask.source = currentLink;
  downloadTask.rateLimit = 0;
  downloadTask.waitMs = 1000;
  downloadTask.flag6 = 1;
  downloadTask.connectTimeoutMs = 5000;
  downloadTask.sendTimeoutMs = 5001;
  downloadTask.receiveTimeoutMs = 10000;
  downloadTask.blockSize = 20480;
  downloadTask.callback = onDownloadEvent;
  // A new task never shows its percentage against the previous task's total. The manager's thread
  // writes the total only after the add below, so this reset cannot overwrite it.
  totalSize = 0.0;
  taskRefused = !downloadManager.addTask(downloadTask);
  if (!taskRefused) return true;
  // A refused task never sends its end: it ends here, told with the failed ones, and the next
  // tick of the progress timer moves the queue on.
  noteFailure(refusedTaskText);
  taskFinished = 1;
  return false;
}

int onDownloadEvent(int event, long long, long long a3, long long, long long) {
  if (event == 3) totalSize = static_cast<double>(a3);
  if (event == 4) taskFinished = 1;
  return 0;
}

void noteTaskEnded() {
  if (taskRefused) return;  // told when it was refused
  const DownloadOutcome outcome = downloadManager.lastOutcome();
  if (outcome.result == DownloadResult::ok) return;
  noteFailure(downloadResultText(outcome));
}

bool currentTaskRefused() { return taskRefused; }

void restorePendingDownloads() {
  const Text linksFile = readSetting(linksFileKey);
  if (!linksFile.empty()) {
    for (Text& line : readNonEmptyLines(linksFile)) downloadLinks.push_back(std::move(line));
  }
  downloadFolder = readSetting(folderKey);
}

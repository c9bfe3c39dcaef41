#include "app/download_queue.h"

#include <windows.h>
#include <commctrl.h>

#include "app/controls.h"
#include "app/download_record.h"
#include "app/download_status.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/progress_display.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "skin/controls/label_skin.h"
#include "skin/frame/message_box_hook.h"
#include "text/cutting.h"
#include "text/encoding.h"

namespace {

// GUI thread only: written by the start handlers, read by the timers.
TextArray failures;
// A run from the single-parse list names a video whose page has no title after its id; a batch
// row without a title is saved as "video", as it always was.
bool untitledByVideoId = false;
// The task at `queuePosition` was refused by the manager (it never started).
bool taskRefused = false;
// The user asked for a video already there again: it takes the next free name, its file stays.
bool freshNames = false;
DownloadRunCounts counts;

// Why a refused task is missing, as the closing box names it.
constexpr const char* refusedTaskText = "下载任务未能启动";

Text trimmed(const Text& text) { return Text(trimBlanks(text)); }

// The record of the task at `queuePosition`, or nullptr.
const MvRecord* currentTask() {
  if (queuePosition < 1 || queuePosition > static_cast<int>(downloadLinks.size())) return nullptr;
  return &downloadLinks[static_cast<std::size_t>(queuePosition - 1)];
}

// Names the task at `queuePosition` among the failed ones.
void noteFailure(const Text& reason) {
  const MvRecord* task = currentTask();
  const Text title = task ? task->title.gbk() : currentLink;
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
  failures.clear();
  if (downloadLinks.empty()) {
    // Every chosen video is already there: the run ends at once and says so.
    if (counts.alreadyThere > 0) finishDownloadRun();
    return;
  }
  ensureFolder(downloadFolder);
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

void prepareCurrentTask() {
  const MvRecord* task = currentTask();
  if (!task) return;
  // A title code page 936 holds is shown and named as it always was; another one whole.
  if (task->title.needsWide()) {
    setLabelWideText(标签4, task->title.wide());
  } else {
    SetWindowTextA(标签4, task->title.gbk().c_str());
  }
  // A recorded video whose file is gone or damaged is fetched again under its recorded name, the
  // old file replaced once the new one is whole: the record proves that name is ours.
  const std::optional<RecordedDownload> recorded =
      freshNames ? std::nullopt : recordedDownload(*task);
  const std::wstring recordedName = recorded ? utf8ToWide(recorded->fileName) : std::wstring();
  downloadTask.replaceFinished = !recordedName.empty();
  if (downloadTask.replaceFinished) {
    downloadTask.localFile = gbkToWide(downloadFolder) + L"\\" + recordedName;
    return;
  }
  downloadTask.localFile =
      videoFileOf(task->title, downloadFolder, untitledByVideoId ? task->videoId : Text());
}

DownloadRunCounts downloadRunCounts() { return counts; }

void onBatchDownloadClicked() {
  SendMessageA(进度条1, PBM_SETRANGE32, 0, 100);
  if (downloadRunUnderway())
    return;  // one run at a time: a second start would be refused by the manager
  const std::vector<int> rows = listSelectedRows(超级列表框1);
  if (rows.empty()) return;
  downloadLinks.clear();
  counts = {};
  Text fileText;
  for (int row : rows) {
    // A row not filled yet has no link: it keeps its line in the file and is not queued.
    const MvRecord* record = listRowRecord(超级列表框1, row);
    // A video already there is neither fetched nor asked about: it is counted.
    if (record && downloadedAlready(*record)) {
      ++counts.alreadyThere;
      continue;
    }
    const Text link = record ? record->link : Text();
    fileText += link + "\r\n";
    if (!link.empty()) downloadLinks.push_back(*record);
  }
  untitledByVideoId = false;
  freshNames = false;
  writeWholeFile(linksFilePath(), fileText);
  startRun(50);
}

void onSingleResultDoubleClicked() {
  if (downloadRunUnderway()) return;
  const std::vector<int> rows = listSelectedRows(超级列表框2);
  if (rows.empty()) return;
  const MvRecord* record = listRowRecord(超级列表框2, rows.front());
  // A row whose link is not filled in yet (the parse adds it a moment after the row): the files
  // keep the last start's links and nothing starts.
  if (!record || trimmed(record->link).empty()) return;
  const bool again = downloadedAlready(*record);
  // The box's result comes one below the button's id.
  if (again && skinnedMessageBox(MainWindow, downloadAgainQuestion,
                                 MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, "提示：") != IDYES - 1)
    return;
  // The box let other messages run: the row may be gone, so the record is read again.
  record = listRowRecord(超级列表框2, rows.front());
  if (!record || downloadRunUnderway()) return;
  downloadLinks.assign(1, *record);
  counts = {};
  freshNames = again;
  untitledByVideoId = true;
  writeWholeFile(linksFilePath(), record->link);
  startRun(100);
}

bool startCurrentDownload() {
  if (queuePosition < 1 || queuePosition > static_cast<int>(downloadLinks.size())) return false;
  currentLink = trimmed(downloadLinks[static_cast<std::size_t>(queuePosition - 1)].link);
  downloadTask.kind = downloadKind;
  downloadTask.source = currentLink;
  downloadTask.rateLimit = 0;
  downloadTask.waitMs = 1000;
  downloadTask.flag6 = 1;
  downloadTask.connectTimeoutMs = 5000;
  downloadTask.sendTimeoutMs = 5001;
  downloadTask.receiveTimeoutMs = 10000;
  downloadTask.blockSize = 256 * 1024;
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
  if (outcome.result == DownloadResult::ok) {
    ++counts.downloaded;
    if (const MvRecord* task = currentTask()) {
      noteDownloadFinished(*task, outcome);
      refreshDownloadStatus(*task);
    }
    return;
  }
  noteFailure(downloadResultText(outcome));
}

bool currentTaskRefused() { return taskRefused; }

void restorePendingDownloads() {
  const Text linksFile = readSetting(linksFileKey);
  if (!linksFile.empty()) {
    for (Text& line : readNonEmptyLines(linksFile))
      downloadLinks.push_back({.link = std::move(line)});
  }
  downloadFolder = readSetting(folderKey);
}

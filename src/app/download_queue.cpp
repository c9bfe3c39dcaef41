#include "app/download_queue.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "app/controls.h"
#include "app/download_record.h"
#include "app/download_status.h"
#include "app/globals.h"
#include "app/links_file.h"
#include "app/list_view.h"
#include "app/progress_display.h"
#include "app/queue_control.h"
#include "app/row_records.h"
#include "app/single_parse.h"
#include "app/taskbar_progress.h"
#include "download/download_files.h"
#include "download/partial_download.h"
#include "skin/controls/label_skin.h"
#include "skin/frame/message_box_hook.h"
#include "text/cutting.h"
#include "text/encoding.h"
#include "web/timed_fetch.h"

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
// Per task of `downloadLinks`: its video was saved in this run, so the links file leaves it out.
std::vector<bool> saved;
// Per task: the links the site gave before its present one, which expired.
std::vector<TextArray> formerLinks;
// The task at `queuePosition` ended because the site no longer offers its quality.
bool linkExpired = false;
// Counts the runs, so a fetch that let messages run knows whether its run is still the one.
unsigned runNumber = 0;

// Why a task whose link expired is missing when the site offers its quality no more.
constexpr const char* expiredLinkText = "链接已失效";
// Fresh links one task may take.
constexpr int maxFreshLinks = 2;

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
  taskbarRunFailed();
}

void startTimers(UINT progressPeriod) {
  SetTimer(MainWindow, 时钟, progressPeriod, nullptr);
  SetTimer(MainWindow, 时钟1, 1000, nullptr);
}

// The links file holds the tasks not saved yet (waiting, running or failed), for a later start.
void rewriteLinksFile() {
  std::vector<MvRecord> left;
  for (std::size_t i = 0; i < downloadLinks.size(); ++i) {
    if (i >= saved.size() || !saved[i]) left.push_back(downloadLinks[i]);
  }
  writeWholeFile(linksFilePath(), linksFileText(left));
}

// The common part of both starts, after the links file has been written: settings, state, first
// task. An empty queue ends the start here.
void startRun(UINT progressPeriod) {
  downloadFolder = videoFolderPath();
  writeDownloadSettings(downloadFolder, linksFilePath());
  failures.clear();
  saved.assign(downloadLinks.size(), false);
  formerLinks.assign(downloadLinks.size(), {});
  ++runNumber;
  if (downloadLinks.empty()) {
    // Every chosen video is already there: the run ends at once and says so.
    if (counts.alreadyThere > 0) finishDownloadRun();
    return;
  }
  ensureFolder(downloadFolder);
  EnableWindow(按钮3, FALSE);
  onQueueStarted();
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
  for (int row : rows) {
    // A row not filled yet has no link: it keeps its line in the file and is not queued.
    const MvRecord* record = listRowRecord(超级列表框1, row);
    // A video already there is neither fetched nor asked about: it is counted.
    if (record && downloadedAlready(*record)) {
      ++counts.alreadyThere;
      continue;
    }
    if (record && !trimmed(record->link).empty()) downloadLinks.push_back(*record);
  }
  untitledByVideoId = false;
  freshNames = false;
  writeWholeFile(linksFilePath(), linksFileText(downloadLinks));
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
  writeWholeFile(linksFilePath(), linksFileText(downloadLinks));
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
  const auto index = static_cast<std::size_t>(queuePosition - 1);
  downloadTask.formerSources = index < formerLinks.size() ? formerLinks[index] : TextArray();
  linkExpired = false;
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
  if (linkExpired) {
    noteFailure(expiredLinkText);
    return;
  }
  const DownloadOutcome outcome = downloadManager.lastOutcome();
  if (outcome.result == DownloadResult::ok) {
    ++counts.downloaded;
    if (const MvRecord* task = currentTask()) {
      noteDownloadFinished(*task, outcome);
      refreshDownloadStatus(*task);
      const auto index = static_cast<std::size_t>(queuePosition - 1);
      if (index < saved.size()) saved[index] = true;
    }
    rewriteLinksFile();
    return;
  }
  noteFailure(downloadResultText(outcome));
}

bool currentTaskRefused() { return taskRefused; }

namespace {

// The link of the video-info answer with the quality of `link`: the same kind of host first, then
// the same caption. Empty when the site offers that quality no more.
Text sameQualityLink(std::string_view videoInfo, const Text& link, const Text& quality) {
  const std::vector<QualityLink> offered = qualityLinks(videoInfo);
  const Text host = link.substr(0, link.find('.') + 1);
  for (const QualityLink& fresh : offered) {
    if (fresh.caption == quality && fresh.link.starts_with(host)) return fresh.link;
  }
  for (const QualityLink& fresh : offered) {
    if (fresh.caption == quality) return fresh.link;
  }
  return {};
}

// The partial file of `target` holds bytes `link` delivered (its resume record names it).
bool partialFrom(const std::wstring& target, const Text& link) {
  return heldForAnotherSource(target, Text()) && !heldForAnotherSource(target, link);
}

}  // namespace

bool takeFreshLink() {
  if (taskRefused || linkExpired || queuePosition < 1 ||
      queuePosition > static_cast<int>(downloadLinks.size()))
    return false;
  const auto index = static_cast<std::size_t>(queuePosition - 1);
  const DownloadOutcome outcome = downloadManager.lastOutcome();
  const MvRecord& task = downloadLinks[index];
  // A signed link refuses once it expired; some sites say 404 then, which counts only when the
  // same link gave bytes before (else the video may really be gone).
  const bool refused =
      outcome.result == DownloadResult::httpError &&
      (outcome.detail == 403 || outcome.detail == 410 ||
       (outcome.detail == 404 && partialFrom(downloadTask.localFile.wide(), trimmed(task.link))));
  if (!refused || task.videoId.empty() || task.page.empty() || index >= formerLinks.size() ||
      static_cast<int>(formerLinks[index].size()) >= maxFreshLinks)
    return false;

  // The fetch lets messages run: the timers see no ended task meanwhile.
  taskFinished = 0;
  const unsigned run = runNumber;
  const HWND window = MainWindow;
  const Text oldLink = trimmed(task.link);
  const Text quality = task.quality;
  Text url = siteOrigin(task.page) + Text(videoInfoPath) + task.videoId;
  const ByteSet videoInfo = timedFetch(url);
  // A stop, or a stop and a new start, meanwhile: this task is no longer anyone's.
  if (mainWindowGone(window) || run != runNumber || !downloadRunUnderway()) return true;
  const Text fresh = sameQualityLink(videoInfo, oldLink, quality);
  formerLinks[index].push_back(oldLink);
  if (fresh.empty()) {
    linkExpired = true;
    taskFinished = 1;
    return true;
  }
  downloadLinks[index].link = fresh;
  rewriteLinksFile();
  if (!queuePaused()) {
    prepareCurrentTask();
    startCurrentDownload();
  }
  return true;
}

int tasksLeft() {
  int left = 0;
  for (std::size_t i = 0; i < downloadLinks.size(); ++i) {
    if (i >= saved.size() || !saved[i]) ++left;
  }
  return left;
}

void restorePendingDownloads() {
  const Text linksFile = readSetting(linksFileKey);
  if (!linksFile.empty()) {
    for (const Text& line : readNonEmptyLines(linksFile)) {
      MvRecord record = linksFileRecord(line);
      if (!record.link.empty()) downloadLinks.push_back(std::move(record));
    }
  }
  downloadFolder = readSetting(folderKey);
  // Only lines that name their video were left by a run as unsaved: a file of bare links is what
  // older versions kept of every start, saved or not.
  const bool unsaved = std::any_of(downloadLinks.begin(), downloadLinks.end(),
                                   [](const MvRecord& record) { return !record.videoId.empty(); });
  if (unsaved && MainWindow) PostMessageA(MainWindow, kLastQueueQuestionMessage, 0, 0);
}

Text lastQueueQuestion(int left) {
  return "上次还有 " + std::to_string(left) + " 个视频没有下载完，是否继续下载？";
}

void askAboutLastQueue() {
  if (downloadRunUnderway()) return;
  std::vector<MvRecord> unsaved;
  for (const MvRecord& record : downloadLinks) {
    if (!record.videoId.empty()) unsaved.push_back(record);
  }
  if (unsaved.empty()) return;
  const HWND window = MainWindow;
  // The box's result comes one below the button's id.
  const bool goOn = skinnedMessageBox(window, lastQueueQuestion(static_cast<int>(unsaved.size())),
                                      MB_YESNO | MB_ICONQUESTION, "提示：") == IDYES - 1;
  if (mainWindowGone(window) || downloadRunUnderway()) return;
  if (!goOn) {
    downloadLinks.clear();
    writeWholeFile(linksFilePath(), "");
    return;
  }
  downloadLinks.clear();
  counts = {};
  for (MvRecord& record : unsaved) {
    if (downloadedAlready(record)) {
      ++counts.alreadyThere;
      continue;
    }
    downloadLinks.push_back(std::move(record));
  }
  untitledByVideoId = false;
  freshNames = false;
  writeWholeFile(linksFilePath(), linksFileText(downloadLinks));
  startRun(50);
}

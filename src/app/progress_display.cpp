#include "app/progress_display.h"

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/controls.h"
#include "app/done_notice.h"
#include "app/download_queue.h"
#include "app/globals.h"
#include "app/queue_control.h"
#include "app/taskbar_progress.h"
#include "skin/frame/message_box_hook.h"

namespace {

long long rounded(double value) { return std::llround(value); }

// Whole percent of the total, or none while the total is not known.
std::optional<long long> percentOf(long long done, double total) {
  if (std::fabs(total) <= 1e-7) return std::nullopt;
  return rounded(static_cast<double>(done) / total * 100.0);
}

long long fileSizeOnDisk(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void showProgress() {
  // One atomic read: the manager's thread may replace the total at any moment.
  const double total = totalSize.load();
  const long long done = downloadManager.doneLength();
  SetWindowTextA(标签1, percentageText(done, total).c_str());
  SendMessageA(进度条1, PBM_SETPOS, progressPosition(done, total), 0);
  SetWindowTextA(标签2,
                 sizesText(done, fileSizeOnDisk(downloadManager.localFileName().wide())).c_str());
  // The ended videos and the running one's share, while its total is known.
  const double share = std::fabs(total) > 1e-7 ? static_cast<double>(done) / total : 0.0;
  taskbarShowProgress(queuePosition - 1, static_cast<int>(downloadLinks.size()), share);
}

// While the task waits to retry, `标签3` says so (set only when the text changes, so it does not
// flicker at the progress timer's rate); the speed timer leaves it alone meanwhile.
void showRetryWait() {
  const std::optional<RetryWait> wait = downloadManager.retryWait();
  if (!wait) return;
  const Text text = retryWaitText(*wait, GetTickCount64());
  char shown[256] = {};
  GetWindowTextA(标签3, shown, sizeof shown);
  if (text != shown) SetWindowTextA(标签3, text.c_str());
}

}  // namespace

namespace {

// The run's common end: the status lines, the timers, the buttons, then the box.
void endRun(const Text& message) {
  SetWindowTextA(标签1, runFinishedText);
  SetWindowTextA(标签2, runFinishedText);
  taskFinished = 0;
  KillTimer(MainWindow, 时钟);
  KillTimer(MainWindow, 时钟1);
  EnableWindow(按钮3, TRUE);
  onQueueEnded();
  skinnedMessageBox(nullptr, message, MB_OK | MB_TASKMODAL, "信息：");
}

}  // namespace

void finishDownloadRun() {
  // A failed task is named after the closing words, so the user knows which video is missing.
  Text message = downloadsDoneText;
  // The counts are told when something was skipped: what is new and what was there already.
  const DownloadRunCounts counts = downloadRunCounts();
  if (counts.alreadyThere > 0) message += "\n" + runCountsText(counts);
  if (!failedDownloads().empty()) {
    message += "\n\n以下任务未能完成：";
    for (const Text& failure : failedDownloads()) message += "\n" + failure;
  }
  // Before the box: a user busy elsewhere learns of the end from the taskbar and the balloon.
  noticeRunDone(static_cast<int>(downloadLinks.size()));
  endRun(message);
}

void finishStoppedRun(int left) { endRun(stoppedText(left)); }

Text stoppedText(int left) { return "已停止，还有 " + std::to_string(left) + " 个视频没有下载"; }

Text runCountsText(const DownloadRunCounts& counts) {
  return "新下载 " + std::to_string(counts.downloaded) + " 个，已有 " +
         std::to_string(counts.alreadyThere) + " 个";
}

Text percentageText(long long done, double total) {
  return "下载中...已完成：" + std::to_string(percentOf(done, total).value_or(0)) + "%";
}

int progressPosition(long long done, double total) {
  return static_cast<int>(std::clamp<long long>(percentOf(done, total).value_or(0), 0, 100));
}

Text sizesText(long long done, long long fileSize) {
  return "已经下载：" + std::to_string(rounded(done / 1024.0)) + "KB(文件总大小：" +
         std::to_string(rounded(fileSize / 1024.0)) + "KB)";
}

Text speedText(long long bytesPerSecond) {
  return "下载速度：" + std::to_string(rounded(bytesPerSecond / 1024.0)) + "KB/秒";
}

Text retryWaitText(const RetryWait& wait, ULONGLONG nowTick) {
  // Short enough for the speed line's width: the cause in a word or the status, then the wait.
  const DownloadOutcome& failure = wait.failure;
  Text cause;
  if (failure.detail == ERROR_INTERNET_TIMEOUT) {
    cause = "超时";
  } else if (failure.result == DownloadResult::httpError) {
    cause = std::to_string(failure.detail);
  } else if (failure.result == DownloadResult::connectFailed) {
    cause = "未连上";
  } else {
    cause = "中断";
  }
  const ULONGLONG left = wait.dueTick > nowTick ? wait.dueTick - nowTick : 0;
  const long long seconds = std::max<long long>(1, static_cast<long long>((left + 999) / 1000));
  return cause + "，" + std::to_string(seconds) + "秒后第" + std::to_string(wait.retry) + "次重试";
}

void onProgressTimer() {
  // A pause keeps the last figures shown: the manager's counters belong to no task meanwhile.
  if (downloadRunUnderway() && !queuePaused()) {
    showProgress();
    showRetryWait();
  }

  const int count = static_cast<int>(downloadLinks.size());
  if (taskFinished != 1) return;
  // The ended task is released once its callback has returned; until then the next add would be
  // refused, so the step waits for a later tick. A refused task has nothing to wait for.
  if (downloadManager.busy() && !currentTaskRefused()) return;
  if (takeFreshLink()) return;
  if (count != 1 && queuePosition < count) {
    noteTaskEnded();
    taskFinished = 0;
    ++queuePosition;
    prepareCurrentTask();
    // A task that ended just as the user paused: the next one waits for "继续".
    if (!queuePaused()) startCurrentDownload();
    return;
  }
  noteTaskEnded();
  finishDownloadRun();
}

void onSpeedTimer() {
  if (!downloadRunUnderway() || queuePaused()) return;
  const long long speed = downloadManager.speed();
  if (!downloadManager.retryWait()) SetWindowTextA(标签3, speedText(speed).c_str());
}

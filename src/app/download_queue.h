// Starting downloads from the main window: the double-click on a single-parse row, the batch
// download button, the start of the task at the queue position, the manager's event callback, and
// the restore of the pending links at start-up. GUI thread, except `onDownloadEvent`.
#pragma once

#include <windows.h>

#include "text/types.h"

// `按钮3`: downloads every selected row of `超级列表框1`, in selection order, except the rows whose
// video is already there (app/download_record.h).
void onBatchDownloadClicked();
// Double-click on `超级列表框2`: downloads the first selected row; one already there only when the
// user says so, and then under the next free name.
void onSingleResultDoubleClicked();

// Starts the task at `queuePosition`, from its record. False when there is no such task or the
// manager refused it (then the task is noted as failed and marked finished, so the queue goes on).
bool startCurrentDownload();

// The manager's event callback (its thread): event 3 stores the total length, event 4 marks the
// task finished. Returns 0.
int onDownloadEvent(int event, long long a2, long long a3, long long a4, long long a5);

// Reloads `downloadLinks` from the links file named in the settings file and `downloadFolder` from
// the settings file. Nothing is downloaded; when the file names videos a run left unsaved, the
// question whether to go on with them is posted to the main window (kLastQueueQuestionMessage).
void restorePendingDownloads();
inline constexpr UINT kLastQueueQuestionMessage = WM_APP + 2;
// Asks whether to go on with the videos the last run left unsaved: 是 downloads them as a batch
// does, each continuing its partial file; 否 empties the links file.
void askAboutLastQueue();
// "上次还有 N 个视频没有下载完，是否继续下载？"
[[nodiscard]] Text lastQueueQuestion(int left);

// The tasks of the current run that failed, as "title: reason", GUI thread. Emptied at every start.
[[nodiscard]] const TextArray& failedDownloads();
// After the task at `queuePosition` ended: when the site refused its link (403, 410, or 404 after
// bytes of that link) and the task knows its video id and page, asks the site for the video info
// again and starts the task anew with the link of the same quality, continuing its partial file
// (twice at most per task). True when it took the ended task over: it was started again, or it
// ends as "链接已失效" at the next tick, or the run ended meanwhile.
bool takeFreshLink();
// Records how the task at `queuePosition` ended (called by the progress timer after event 4).
void noteTaskEnded();
// True when the manager refused the task at `queuePosition`: it counts as ended and failed, and
// the manager's state says nothing about it.
[[nodiscard]] bool currentTaskRefused();
// The tasks of the queue not saved yet (waiting, running or failed): the links file's lines.
[[nodiscard]] int tasksLeft();

// What the last run did: tasks finished and rows skipped because their video was already there.
struct DownloadRunCounts {
  int downloaded = 0;
  int alreadyThere = 0;
};
[[nodiscard]] DownloadRunCounts downloadRunCounts();

// Asked on a double-click of a single-list row already downloaded (否 is the default).
inline constexpr const char* downloadAgainQuestion = "这个视频已经下载过，要重新下载吗？";

// True while a download run is under way (`按钮3` is disabled for it).
[[nodiscard]] bool downloadRunUnderway();
// Shows the title of task `queuePosition` in `标签4` and sets its local file in `downloadTask`.
void prepareCurrentTask();

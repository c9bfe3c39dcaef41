// The application's global state, shared by the handlers of the main window. It lives for the
// whole run: `initGlobals` gives every value its initial state and `releaseGlobals` (run at
// process exit) frees it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "app/mv_record.h"
#include "download/download_manager.h"
#include "download/download_task.h"
#include "skin/widgets/button_bar.h"
#include "skin/widgets/skin_panel.h"
#include "text/types.h"

// The videos queued for download, one record per task, in download order (one-based in the
// program's rules: element 0 is task 1). The links restored at start-up have their link only.
extern std::vector<MvRecord> downloadLinks;
// Folder the videos are saved into.
extern Text downloadFolder;
// One-based index of the task now downloading (0: none).
extern int queuePosition;
// Set to 1 on the download thread when the current task has ended; read by the GUI timer.
extern std::atomic<int> taskFinished;
// Trimmed link of the task now downloading.
extern Text currentLink;
// Total length in bytes of the current download, written on the download thread and read by the
// GUI timer: one atomic value so the reader never sees a torn double.
extern std::atomic<double> totalSize;
// The parameter record handed to the download manager (GUI thread; the manager copies it).
extern DownloadTask downloadTask;
// Runs one download task at a time on its own thread.
extern DownloadManager downloadManager;
// One record per batch item: its video id, page and title. Complete before the worker threads
// start and only read by them.
extern std::vector<MvRecord> batchItems;
// The batch under way and how many of its items have been resolved. GUI thread only: the pool
// threads count their items through `runOnGuiThread` (app/gui_call.h), so every step and the
// completion are one sequence there. The progress bar only shows the count.
struct BatchProgress {
  bool underway = false;  // from the click until the batch has ended; the items stay unchanged
  int itemCount = 0;
  int finished = 0;
};
extern BatchProgress batchProgress;
// The skinned panels over the tab control and the logo canvas, and the bar that switches the
// pages.
extern SkinPanel tabPanel;
extern SkinPanel logoPanel;
extern ButtonBar pageBar;
// Thread count of a batch that names none (owned by the worker pools, workers/worker_pool.h).
extern int defaultWorkerCount;

void initGlobals();
void releaseGlobals();

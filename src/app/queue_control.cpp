#include "app/queue_control.h"

#include "app/controls.h"
#include "app/download_queue.h"
#include "app/globals.h"
#include "app/progress_display.h"
#include "app/taskbar_progress.h"

namespace {

bool paused = false;
ExecutionStateSetter executionState = SetThreadExecutionState;

// Held while the queue transfers; a pause or the run's end lets the system sleep again.
void keepAwake(bool awake) {
  executionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}

void enableQueueButtons(bool enable) {
  for (HWND button : {按钮4, 按钮5}) {
    if (button) EnableWindow(button, enable ? TRUE : FALSE);
  }
}

}  // namespace

bool queuePaused() { return paused; }

void setExecutionStateSetter(ExecutionStateSetter setter) {
  executionState = setter ? setter : SetThreadExecutionState;
}

void onQueueStarted() {
  paused = false;
  SetWindowTextA(按钮4, pauseText);
  enableQueueButtons(true);
  keepAwake(true);
  taskbarRunStarted(static_cast<int>(downloadLinks.size()));
}

void onQueueEnded() {
  paused = false;
  SetWindowTextA(按钮4, pauseText);
  enableQueueButtons(false);
  keepAwake(false);
  taskbarRunEnded();
}

void onPauseClicked() {
  if (!downloadRunUnderway()) return;
  if (!paused) {
    paused = true;
    // No event of the ended transfer comes after this: the queue stays at its task.
    downloadManager.end();
    SetWindowTextA(标签3, pausedText);
    SetWindowTextA(按钮4, continueText);
    keepAwake(false);
    taskbarRunPaused(true);
    return;
  }
  paused = false;
  SetWindowTextA(按钮4, pauseText);
  keepAwake(true);
  taskbarRunPaused(false);
  // A task that ended just before the pause has been noted by the progress timer, which then
  // moved on without starting the next one; either way the task at the position starts now.
  if (taskFinished == 0 && !downloadManager.busy()) {
    prepareCurrentTask();
    startCurrentDownload();
  }
}

void onStopClicked() {
  if (!downloadRunUnderway()) return;
  downloadManager.end();
  // An end delivered just before the stop is counted as the task's own.
  if (taskFinished == 1) noteTaskEnded();
  finishStoppedRun(tasksLeft());
}

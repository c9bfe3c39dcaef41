// The user's hold on a running download queue: `按钮4` pauses it ("暂停", then "继续") and `按钮5`
// stops it ("停止"); while it runs and is not paused, the system is kept from sleeping. GUI thread.
#pragma once

#include <windows.h>

inline constexpr const char* pauseText = "暂停";
inline constexpr const char* continueText = "继续";
inline constexpr const char* pausedText = "已暂停";  // `标签3` while paused

// "暂停": the running transfer ends (its partial file and record stay) and the queue waits;
// "继续": the task continues from its partial file, then the rest of the queue.
void onPauseClicked();
// "停止": the running transfer ends as for a pause and the run ends; the tasks not saved stay in
// the links file.
void onStopClicked();
[[nodiscard]] bool queuePaused();

// A run started (the buttons are enabled, the system kept awake) or ended (both undone).
void onQueueStarted();
void onQueueEnded();

// How the system is told to stay awake: SetThreadExecutionState unless a test puts its own in.
using ExecutionStateSetter = EXECUTION_STATE(WINAPI*)(EXECUTION_STATE);
void setExecutionStateSetter(ExecutionStateSetter setter);

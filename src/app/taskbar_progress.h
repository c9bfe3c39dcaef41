// The taskbar button's view of a download run: the share of the queue done, paused while the
// queue is paused, the error colour for the rest of a run in which a video failed, and nothing
// once the run has ended. GUI thread only: the system's taskbar list is made and used there.
#pragma once

#include <windows.h>
#include <shobjidl.h>

// Where the button's state goes: the system's ITaskbarList3 unless a test puts its own in.
struct TaskbarCalls {
  HRESULT (*setState)(HWND window, TBPFLAG state);
  HRESULT (*setValue)(HWND window, ULONGLONG done, ULONGLONG total);
};
// nullptr puts the system's calls back.
void setTaskbarCalls(const TaskbarCalls* calls);
// The system's calls (E_NOINTERFACE where there is no taskbar list).
[[nodiscard]] const TaskbarCalls& systemTaskbarCalls();

// The system's taskbar list for the GUI thread, made on first use (CLSID_TaskbarList, HrInit).
// False where the system offers none; the run then goes on without it.
[[nodiscard]] bool systemTaskbarAvailable();
// Lets the system's taskbar list go (before the main window is destroyed).
void releaseTaskbar();

// Parts of a video the value counts, so a long video still moves the button.
inline constexpr ULONGLONG kTaskbarStepsPerVideo = 1000;

// A run of `videos` videos started: the button shows its progress from nothing.
void taskbarRunStarted(int videos);
// `videosDone` of `videos` have ended; the running one has `runningShare` (0..1) of its bytes.
void taskbarShowProgress(int videosDone, int videos, double runningShare);
void taskbarRunPaused(bool paused);
// A video of the run failed: the button keeps the error colour until the run ends.
void taskbarRunFailed();
void taskbarRunEnded();

/*
 * Turns the events of a download run into state and value calls for the main window's taskbar
 * button. The run functions keep what the button displays in shown and send changes through calls,
 * which points at the system's functions or at a given replacement. taskbarRunStarted has to come
 * first: the other run functions return at once while shown is not marked running.
 */
#include "app/taskbar_progress.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/com_apartment.h"
#include "app/controls.h"
#include "text/com_ref.h"

namespace {

// Member order: the list is released before the apartment ends.
struct SystemTaskbar {
  ComApartment apartment;
  ComRef<ITaskbarList3> list;
};
std::optional<SystemTaskbar> systemTaskbar;

ITaskbarList3* taskbarList() {
  if (!systemTaskbar) {
    // The optional stays filled even when creation fails, with a null list inside, so the failure
    // is remembered and not retried until releaseTaskbar empties it.
    systemTaskbar.emplace();
    ComRef<ITaskbarList3>& list = systemTaskbar->list;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(list.put()))) ||
        FAILED(list->HrInit()))
      list.reset();
  }
  return systemTaskbar->list.get();
}

HRESULT systemSetState(HWND window, TBPFLAG state) {
  ITaskbarList3* list = taskbarList();
  return list ? list->SetProgressState(window, state) : E_NOINTERFACE;
}

HRESULT systemSetValue(HWND window, ULONGLONG done, ULONGLONG total) {
  ITaskbarList3* list = taskbarList();
  return list ? list->SetProgressValue(window, done, total) : E_NOINTERFACE;
}

constexpr TaskbarCalls systemCalls{systemSetState, systemSetValue};
const TaskbarCalls* calls = &systemCalls;

// What the button shows now, so a timer tick that changes nothing calls nothing.
struct ButtonState {
  bool running = false;
  bool paused = false;
  bool failed = false;
  std::optional<ULONGLONG> value;
};
ButtonState shown;

void setState(TBPFLAG state) {
  if (MainWindow) calls->setState(MainWindow, state);
}

TBPFLAG runningState() { return shown.failed ? TBPF_ERROR : TBPF_NORMAL; }

}  // namespace

void setTaskbarCalls(const TaskbarCalls* given) { calls = given ? given : &systemCalls; }

const TaskbarCalls& systemTaskbarCalls() { return systemCalls; }

bool systemTaskbarAvailable() { return taskbarList() != nullptr; }

void releaseTaskbar() { systemTaskbar.reset(); }

void taskbarRunStarted(int videos) {
  shown = {.running = true};
  setState(TBPF_NORMAL);
  taskbarShowProgress(0, videos, 0.0);
}

void taskbarShowProgress(int videosDone, int videos, double runningShare) {
  if (!shown.running || shown.paused || videos <= 0 || !MainWindow) return;
  const double share = std::clamp(runningShare, 0.0, 1.0);
  const auto total = static_cast<ULONGLONG>(videos) * kTaskbarStepsPerVideo;
  // With 2 of 4 videos ended and a share of 0.25 this gives 2 * 1000 + 250 = 2250 of 4000. The cap
  // holds the sum at total when all videos have ended and a share is still passed.
  const ULONGLONG done = std::min<ULONGLONG>(
      total, static_cast<ULONGLONG>(std::max(videosDone, 0)) * kTaskbarStepsPerVideo +
                 static_cast<ULONGLONG>(std::llround(share * kTaskbarStepsPerVideo)));
  if (shown.value == done) return;
  shown.value = done;
  calls->setValue(MainWindow, done, total);
}

void taskbarRunPaused(bool paused) {
  if (!shown.running || shown.paused == paused) return;
  shown.paused = paused;
  setState(paused ? TBPF_PAUSED : runningState());
}

void taskbarRunFailed() {
  if (!shown.running || shown.failed) return;
  shown.failed = true;
  // While paused the failure is only noted; runningState brings the error colour when the run
  // resumes.
  if (!shown.paused) setState(TBPF_ERROR);
}

void taskbarRunEnded() {
  if (!shown.running) return;
  shown = {};
  setState(TBPF_NOPROGRESS);
}

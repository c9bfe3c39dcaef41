// Waiting on a waitable timer while the calling thread's messages keep being processed.
#include "text/delay.h"

#include <windows.h>

#include <climits>

#include "text/unique_handle.h"

namespace {

// Milliseconds per unit: 0 (or none) ms, 1 s, 2 min, 3 h; any other value is the factor itself.
long long unitFactor(std::optional<int> unit) {
  if (!unit) return 1;
  switch (*unit) {
    case 0:
      return 1;
    case 1:
      return 1000;
    case 2:
      return 60000;
    case 3:
      return 3600000;
    default:
      return *unit;
  }
}

// Waits without a timer object, for when the system gives none.
void pumpUntil(ULONGLONG deadline) {
  bool pumping = true;
  for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
    const ULONGLONG left = deadline - now;
    const DWORD slice = left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(left);
    if (!pumping) {
      Sleep(slice);
    } else if (MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT) == WAIT_OBJECT_0) {
      pumping = pumpMessages();
    }
  }
}

}  // namespace

bool pumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit request for the thread's message loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

bool pumpingDelay(std::optional<int> amount, std::optional<int> unit) {
  const long long factor = unitFactor(unit);
  const long long count = amount.value_or(0);
  // Saturate instead of overflowing: a wait of more than LLONG_MAX / 10000 ms is as good as
  // forever.
  constexpr long long maxMs = LLONG_MAX / 10000;
  long long ms = 0;
  if (count > 0 && factor > 0) ms = count > maxMs / factor ? maxMs : count * factor;
  if (ms <= 0) return true;

  const KernelHandle timer(CreateWaitableTimerA(nullptr, FALSE, nullptr));
  LARGE_INTEGER due;
  due.QuadPart = -ms * 10000;  // negative: relative to now, in 100 ns units
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
    pumpUntil(GetTickCount64() + static_cast<ULONGLONG>(ms));
    return true;
  }
  HANDLE handle = timer.get();
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) break;
    // A quit request stays queued for the message loop; waking on it again and again would spin,
    // so the rest of the wait does not process messages. The same holds if waiting fails.
    if (result != WAIT_OBJECT_0 + 1 || !pumpMessages()) {
      WaitForSingleObject(handle, INFINITE);
      break;
    }
  }
  return true;
}

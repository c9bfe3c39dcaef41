#include "web/thread_wait.h"

#include "text/delay.h"

ThreadWaitEnd waitForThreadPumping(HANDLE thread, DWORD limitMs, DWORD wakeMask) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD left = INFINITE;
    if (limitMs != INFINITE) {
      const ULONGLONG elapsed = GetTickCount64() - start;
      if (elapsed >= limitMs) {
        return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 ? ThreadWaitEnd::finished
                                                               : ThreadWaitEnd::timedOut;
      }
      // Each wait runs only for what is left of the limit, so messages cannot stretch it.
      left = static_cast<DWORD>(limitMs - elapsed);
    }
    const DWORD result = MsgWaitForMultipleObjects(1, &thread, FALSE, left, wakeMask);
    if (result == WAIT_OBJECT_0) return ThreadWaitEnd::finished;
    if (result == WAIT_FAILED) return ThreadWaitEnd::timedOut;
    // The quit stays queued; waiting on would keep the process alive for a result nobody shows.
    if (!pumpMessages()) return ThreadWaitEnd::quit;
  }
}

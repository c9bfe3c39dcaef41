#include "web/thread_wait.h"

#include <algorithm>

#include "text/delay.h"

ThreadWaitEnd waitForThreadPumping(HANDLE thread, DWORD limitMs, DWORD wakeMask) {
  const ULONGLONG start = GetTickCount64();
  const auto elapsed = [start] { return GetTickCount64() - start; };
  for (;;) {
    DWORD left = INFINITE;
    if (limitMs != INFINITE)
      left = static_cast<DWORD>(limitMs - std::min<ULONGLONG>(elapsed(), limitMs));
    // Each wait runs only for what is left of the limit, so messages cannot stretch it.
    const DWORD result = MsgWaitForMultipleObjects(1, &thread, FALSE, left, wakeMask);
    // Once the limit has passed it is a time-out, whatever the wait returned: a thread that ends
    // at the very limit was most likely ended by its own time-outs (set to the same limit), and
    // its empty result must not pass for an answer.
    if (limitMs != INFINITE && elapsed() >= limitMs) return ThreadWaitEnd::timedOut;
    if (result == WAIT_OBJECT_0) return ThreadWaitEnd::finished;
    if (result == WAIT_FAILED) return ThreadWaitEnd::timedOut;
    // The quit stays queued; waiting on would keep the process alive for a result nobody shows.
    if (!pumpMessages()) return ThreadWaitEnd::quit;
  }
}

// Waiting for a helper thread while the calling thread keeps processing its messages: shared by
// the timed request runner and the page fetch.
#pragma once

#include <windows.h>

enum class ThreadWaitEnd {
  finished,  // the thread has ended
  timedOut,  // the time limit passed first
  quit,      // a quit request came: the caller's message loop is ending, nothing should wait on
};

// Waits for `thread` at most `limitMs` from now (INFINITE: no limit), sleeping until the thread
// ends, a message of `wakeMask` arrives or the limit passes, and processing the calling thread's
// messages after every wake-up (handlers may run again inside). A quit request is left queued for
// the message loop and ends the wait at once.
[[nodiscard]] ThreadWaitEnd waitForThreadPumping(HANDLE thread, DWORD limitMs, DWORD wakeMask);

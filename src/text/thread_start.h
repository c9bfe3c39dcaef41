// Starting the program's helper threads in one place, so that every start is checked the same way
// and a test can make a start fail as the system would when it has no room for another thread.
#pragma once

#include "text/unique_handle.h"

// What a thread is started for; a test names the kind whose starts it wants refused.
enum class ThreadRole {
  request,
  pageFetch,
  pageScan,
  poolCoordinator,
  poolRun,
  messageBoxFade,
  download,
  animation  // last: the roles are counted up to it
};

using ThreadRoutine = unsigned(__stdcall*)(void* parameter);

// Starts `routine(parameter)` on a new thread. Empty when the thread could not be started: the
// caller still owns `parameter` then.
[[nodiscard]] KernelHandle startThread(ThreadRole role, ThreadRoutine routine, void* parameter);

// Test hook: the next `count` starts of `role` fail as a refused start does.
void refuseThreadStartsForTest(ThreadRole role, int count);

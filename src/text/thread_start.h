// Starting the program's helper threads in one place, so that every start is checked the same way
// and a test can make a start fail as the system would when it has no room for another thread.
#pragma once

#include <memory>
#include <type_traits>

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
  fileFlush,
  themeAhead,
  animation  // last: the roles are counted up to it
};

using ThreadRoutine = unsigned(__stdcall*)(void* parameter);

// Starts `routine(parameter)` on a new thread. Empty when the thread could not be started: the
// caller still owns `parameter` then.
[[nodiscard]] KernelHandle startThread(ThreadRole role, ThreadRoutine routine, void* parameter);

namespace thread_start_detail {

// The entry of every thread started with startSharedThread: the thread owns one reference to the
// block, taken over from the starter, and drops it as it ends.
template <typename Block, auto Run, auto Failed>
unsigned __stdcall sharedThreadEntry(void* parameter) {
  const std::unique_ptr<std::shared_ptr<Block>> owned(
      static_cast<std::shared_ptr<Block>*>(parameter));
  Block& block = **owned;
  try {
    Run(block);
  } catch (...) {
    // An exception leaving a thread would end the whole program.
    if constexpr (!std::is_same_v<decltype(Failed), std::nullptr_t>) {
      try {
        Failed(block);
      } catch (...) {
      }
    }
  }
  return 0;
}

}  // namespace thread_start_detail

// Starts `Run(block)` on a new thread of `role`, the way every helper thread of the program is
// started: the thread holds its own reference to the shared block for as long as it runs (the
// block outlives a starter that stops waiting), and when `Run` throws, `Failed(block)` runs in its
// place, to leave behind what a failed run should (nothing when no `Failed` is given). Empty when
// the thread could not be started: nothing has run, and the starter's reference is the only one.
template <auto Run, auto Failed = nullptr, typename Block>
[[nodiscard]] KernelHandle startSharedThread(ThreadRole role, const std::shared_ptr<Block>& block) {
  auto start = std::make_unique<std::shared_ptr<Block>>(block);
  KernelHandle thread =
      startThread(role, &thread_start_detail::sharedThreadEntry<Block, Run, Failed>, start.get());
  if (thread) (void)start.release();  // the thread owns it now
  return thread;
}

// Test hook: the next `count` starts of `role` fail as a refused start does.
void refuseThreadStartsForTest(ThreadRole role, int count);

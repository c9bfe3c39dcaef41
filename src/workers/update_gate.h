// The gate every control update of a worker thread passes through.
//
// Pool threads change the main window's controls with window messages, which Windows carries out
// on the GUI thread while the sender waits. Two things must hold across threads:
// - a group of updates (read the progress, step it, announce completion) is one atomic step: the
//   gate runs each group under one mutex, so no step is lost and exactly one group sees the final
//   count;
// - once `close` has returned, no update runs any more: `close` takes the same mutex, so it waits
//   for the group in progress and every later group finds the gate closed.
// The GUI thread must never block on the mutex without processing sent messages: a pool thread
// inside the mutex may be waiting in SendMessage for the GUI thread. `close` therefore delivers
// the messages sent to its thread while it waits (it does not dispatch posted ones, so nothing
// else re-enters the window that is being destroyed).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class UpdateGate {
 public:
  // Runs `update` unless the gate is closed; false when it is (the caller should stop its work).
  bool pass(const std::function<void()>& update);
  [[nodiscard]] bool closed() const;
  // Closes the gate; returns when no update runs any more. Any thread, typically the GUI thread.
  void close();
  // Runs `last` unless the gate is closed, and closes it in the same step: no other update runs
  // after it. Waits for the mutex as `close` does.
  void closeAfter(const std::function<void()>& last);

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> closed_{false};  // written under mutex_, read anywhere
};

// One batch of a worker pool: the split of its items, its threads, the done flags and the gate of
// its control updates. Shared by the pool and every thread of the batch, so a thread left running
// after a stop still owns what it uses.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "text/unique_handle.h"
#include "workers/update_gate.h"
#include "workers/worker_pool.h"

struct WorkerRun {
  WorkerRun(WorkerRoutine routine, int itemCount, int threadCount, int userValue);

  // Runs items (run - 1) * runLength + 1 .. run * runLength (run is one-based).
  void runChunk(int run);
  // Runs the items after the full runs.
  void runRemainder();
  // Runs one item unless the batch is stopped.
  void runItem(int item);
  [[nodiscard]] int doneCount() const;
  // Handles of the threads started so far (valid while the record lives).
  [[nodiscard]] std::vector<HANDLE> threadHandles() const;

  const WorkerRoutine routine;
  const int userValue;
  const int itemCount;
  int threadCount = 0;  // threads that take a full run
  int runLength = 0;
  int remainder = 0;  // items of the extra thread; 0: no extra thread
  std::unique_ptr<std::atomic<bool>[]> done;
  std::atomic<bool> finished{false};  // set when `execute` has seen every thread end
  // Signalled together with `finished`, so `stop` can wait for the coordinator too.
  KernelHandle finishedEvent{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  void markFinished() {
    finished = true;
    if (finishedEvent) SetEvent(finishedEvent.get());
  }

  UpdateGate gate;
  WorkerStartFailed onStartFailed = nullptr;  // set before the coordinator starts

  // Handles of the started threads (the extra thread's last). Filled by the coordinator, read by
  // `stop` on the GUI thread; guarded by mutex.
  mutable std::mutex mutex;
  std::vector<KernelHandle> threads;
};

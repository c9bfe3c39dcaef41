#include "workers/worker_run.h"

#include <algorithm>

namespace {

// The batch whose routine the calling pool thread is running; null on any other thread. A plain
// pointer: the thread's start record owns the batch for as long as the thread runs.
thread_local WorkerRun* currentRun = nullptr;

}  // namespace

WorkerRun::WorkerRun(WorkerRoutine routineToRun, int items, int threadsAsked, int value)
    : routine(routineToRun), userValue(value), itemCount(items) {
  // The split: b threads (never more than items); when a mod b leaves a remainder, one thread
  // takes the remainder of the others' split instead of a full run.
  threadCount = std::min(itemCount, threadsAsked);
  remainder = itemCount % threadCount;
  if (remainder != 0) {
    --threadCount;
    remainder = itemCount % threadCount;
  }
  runLength = itemCount / threadCount;
  done = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(itemCount));
}

void WorkerRun::runItem(int item) {
  // No routine call starts after a stop.
  if (gate.closed()) return;
  currentRun = this;
  try {
    routine(item, userValue);
  } catch (...) {
    // The item is over; an exception leaving the thread would end the whole program.
  }
  currentRun = nullptr;
  done[static_cast<std::size_t>(item - 1)] = true;
}

void WorkerRun::runChunk(int run) {
  for (int item = (run - 1) * runLength + 1; item <= run * runLength; ++item) runItem(item);
}

void WorkerRun::runRemainder() {
  for (int item = runLength * threadCount + 1; item <= runLength * threadCount + remainder; ++item)
    runItem(item);
}

int WorkerRun::doneCount() const {
  int count = 0;
  for (int i = 0; i < itemCount; ++i) count += done[static_cast<std::size_t>(i)] ? 1 : 0;
  return count;
}

std::vector<HANDLE> WorkerRun::threadHandles() const {
  const std::lock_guard lock(mutex);
  std::vector<HANDLE> handles;
  for (const KernelHandle& thread : threads) handles.push_back(thread.get());
  return handles;
}

bool runControlUpdate(const std::function<void()>& update) {
  if (!currentRun) {
    update();
    return true;
  }
  return currentRun->gate.pass(update);
}

bool workerStopRequested() { return currentRun && currentRun->gate.closed(); }

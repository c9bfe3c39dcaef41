// The pool object: registering, running, waiting for and stopping its batches.
#include "workers/worker_pool.h"

#include <algorithm>

#include "text/sent_messages.h"
#include "text/thread_start.h"
#include "workers/worker_run.h"

namespace {

// What a run thread is started with; the thread owns it.
struct RunThreadStart {
  std::shared_ptr<WorkerRun> batch;
  int run;  // one-based run number; 0: the remainder
};

void runThread(RunThreadStart& start) {
  if (start.run == 0) {
    start.batch->runRemainder();
  } else {
    start.batch->runChunk(start.run);
  }
}

// Starts one thread of the batch unless it has been stopped. The handle is added under the
// batch's mutex, so a `stop` that has closed the gate sees every thread that will ever exist.
// False when the thread could not be started.
bool startRunThread(const std::shared_ptr<WorkerRun>& batch, int run) {
  const std::lock_guard lock(batch->mutex);
  if (batch->gate.closed()) return true;
  KernelHandle thread = startSharedThread<runThread>(
      ThreadRole::poolRun, std::make_shared<RunThreadStart>(RunThreadStart{batch, run}));
  if (!thread) return false;
  batch->threads.push_back(std::move(thread));
  return true;
}

// A thread of the batch could not be started: its items would never run and the batch never
// end. The batch is stopped, and its last update tells why.
void abandonBatch(WorkerRun& run) {
  run.gate.closeAfter([&run] {
    if (run.onStartFailed) run.onStartFailed();
  });
}

ULONGLONG nowMs() { return GetTickCount64(); }

// Waits for the thread (or event) until the deadline while delivering the messages sent to this
// thread (a pool thread may be waiting in SendMessage for it). True when it has ended.
bool waitDelivering(HANDLE thread, ULONGLONG deadline) {
  const ULONGLONG now = nowMs();
  return waitForObjectDelivering(thread, now >= deadline ? 0 : static_cast<DWORD>(deadline - now));
}

}  // namespace

WorkerPool::~WorkerPool() {
  // Whatever still runs may no longer touch a control; nothing is waited for here.
  stop(0);
}

std::shared_ptr<WorkerRun> WorkerPool::prepare(WorkerRoutine routine, int itemCount,
                                               int threadCount, int userValue) {
  // Zero items would divide by a thread count of zero: nothing to run, nothing started.
  if (!routine || itemCount <= 0 || threadCount <= 0) return nullptr;
  auto run = std::make_shared<WorkerRun>(routine, itemCount, threadCount, userValue);
  const std::lock_guard lock(mutex_);
  std::erase_if(runs_, [](const std::shared_ptr<WorkerRun>& old) { return old->finished.load(); });
  current_ = run;
  runs_.push_back(run);
  return run;
}

void WorkerPool::execute(const std::shared_ptr<WorkerRun>& run) {
  try {
    bool started = true;
    for (int k = 1; k <= run->threadCount && started; ++k) started = startRunThread(run, k);
    if (started && run->remainder != 0) started = startRunThread(run, 0);
    if (!started) abandonBatch(*run);
    // The handles cannot change any more (every start above has returned).
    for (HANDLE thread : run->threadHandles()) WaitForSingleObject(thread, INFINITE);
  } catch (...) {
    // Out of memory while starting: as a thread that could not be started. Those that run hold
    // their own reference to the batch.
    abandonBatch(*run);
  }
  run->markFinished();
}

bool WorkerPool::start(WorkerRoutine routine, int itemCount, int threadCount, int userValue,
                       int slot) {
  const std::shared_ptr<WorkerRun> run = prepare(routine, itemCount, threadCount, userValue);
  if (!run) return false;
  execute(run);
  return true;
}

bool WorkerPool::waitAll(std::optional<DWORD> totalMs) {
  std::shared_ptr<WorkerRun> run;
  {
    const std::lock_guard lock(mutex_);
    run = current_;
  }
  if (!run) return false;
  const std::vector<HANDLE> threads = run->threadHandles();
  if (threads.empty()) return false;
  const DWORD each = totalMs ? *totalMs / static_cast<DWORD>(threads.size()) : INFINITE;
  bool anyRunning = false;
  for (HANDLE thread : threads) {
    if (WaitForSingleObject(thread, 0) != WAIT_TIMEOUT) continue;
    anyRunning = true;
    WaitForSingleObject(thread, each);
  }
  return anyRunning;
}

int WorkerPool::stop(DWORD waitMs) {
  std::shared_ptr<WorkerRun> current;
  std::vector<std::shared_ptr<WorkerRun>> runs;
  {
    const std::lock_guard lock(mutex_);
    current = current_;
    runs = runs_;
  }
  const bool anyRunning =
      std::any_of(runs.begin(), runs.end(), [](const auto& run) { return !run->finished.load(); });
  // First close every gate: from here on no item starts and no control changes, whatever the
  // threads are doing. Then give them the time to leave.
  for (const auto& run : runs) run->gate.close();
  const ULONGLONG deadline = nowMs() + waitMs;
  for (const auto& run : runs) {
    for (HANDLE thread : run->threadHandles()) waitDelivering(thread, deadline);
    // The coordinator marks the batch finished just after its threads end (or, if it had not got
    // to starting them, once it sees the closed gate).
    if (!run->finished && run->finishedEvent) waitDelivering(run->finishedEvent.get(), deadline);
  }
  {
    const std::lock_guard lock(mutex_);
    std::erase_if(runs_,
                  [](const std::shared_ptr<WorkerRun>& old) { return old->finished.load(); });
  }
  if (!anyRunning || !current) return 0;
  return current->itemCount - current->doneCount();
}

int WorkerPool::doneCount() const {
  const std::lock_guard lock(mutex_);
  return current_ ? current_->doneCount() : 0;
}

bool WorkerPool::running() const {
  const std::lock_guard lock(mutex_);
  return current_ && !current_->finished;
}

// The worker pool: runs one routine once for every item number 1..n, spread over a fixed number of
// threads, each thread taking one contiguous run of item numbers. A pool lives in a numbered slot;
// the program creates one slot when its window is created and uses it for every batch.
//
// Threads. `startBatchWork` returns at once; a coordinator thread splits the items and waits for
// the run threads. Completion is not reported: the routine reports its own progress, through
// `runControlUpdate`, which serialises the updates of all pool threads and refuses them once the
// pool has been stopped. `stop` (GUI thread, at window destruction) never terminates a thread: it
// closes the update gate, lets no further item start, and waits a bounded time for the threads
// while delivering the messages they send to the GUI thread. A thread still inside a slow request
// after that is left to end on its own; it holds its own reference to its batch record and can no
// longer touch a control.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Called as routine(item number, user value) on a pool thread.
using WorkerRoutine = void (*)(int item, int userValue);
// Called when a thread of a batch could not be started: the items of that thread would never run,
// so the batch is stopped (as `stop` does, without waiting) and this is its last control update
// (on the coordinator thread, through the batch's update gate).
using WorkerStartFailed = void (*)();

// The job of one pool slot.
struct WorkerSlot {
  WorkerRoutine routine = nullptr;
  int itemCount = 0;
  int threadCount = 0;
  int userValue = 0;
};

struct WorkerRun;  // one batch: its split, threads, done flags and update gate (worker_run.h)

// How long `stop` waits for the threads of a stopped batch before leaving them to end on their own.
inline constexpr DWORD stopWaitMs = 3000;

class WorkerPool {
 public:
  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Splits items 1..itemCount over at most threadCount threads and runs them; returns when every
  // thread has ended. Zero items (or no routine, or a thread count below 1) start nothing. False
  // when nothing was started.
  bool start(WorkerRoutine routine, int itemCount, int threadCount, int userValue, int slot);
  // The two halves of `start`: `prepare` registers the batch (from then on `stop` covers it, even
  // before a thread exists) and `execute` starts its threads and waits for them.
  [[nodiscard]] std::shared_ptr<WorkerRun> prepare(WorkerRoutine routine, int itemCount,
                                                   int threadCount, int userValue);
  static void execute(const std::shared_ptr<WorkerRun>& run);
  // Waits for the threads of the current batch still running, one after another: without a time,
  // without limit; with one, each wait gets that time divided by the handle count. True when any
  // thread was still running.
  bool waitAll(std::optional<DWORD> totalMs = std::nullopt);
  // Stops every batch of this pool (see the file comment). 0 when none was running, otherwise the
  // number of items of the current batch whose routine call has not returned.
  int stop(DWORD waitMs = stopWaitMs);
  // Items of the current batch whose routine call has returned.
  [[nodiscard]] int doneCount() const;
  // True while threads of the current batch run.
  [[nodiscard]] bool running() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<WorkerRun> current_;            // guarded by mutex_
  std::vector<std::shared_ptr<WorkerRun>> runs_;  // every batch not yet seen to end; guarded
};

// Destroys the existing pools (stopping them) and creates `slotCount` empty slots and pools; the
// thread count of a start that names none becomes `defaultThreads`, or 30.
void initWorkerPools(int slotCount, std::optional<int> defaultThreads = std::nullopt);
// Fills the slot's job and starts a coordinator thread that runs it; returns at once. False when
// the slot does not exist, there is nothing to run, or no thread could be started. A run thread
// that cannot be started later is reported to `onStartFailed` (when given).
bool startBatchWork(WorkerRoutine routine, std::optional<int> userValue, int itemCount,
                    std::optional<int> threadCount, int slot,
                    WorkerStartFailed onStartFailed = nullptr);
// Stops every pool, frees the slots and pools and sets `defaultWorkerCount` back to 30.
void stopWorkerPools();
// The pool of a slot (one-based), or null.
[[nodiscard]] std::shared_ptr<WorkerPool> workerPool(int slot);

// Runs a control update of the routine. On a pool thread the update is serialised with those of
// all other threads of its batch and refused once the batch is stopped (false: the routine should
// return); on any other thread it just runs.
bool runControlUpdate(const std::function<void()>& update);
// True on a pool thread whose batch has been stopped.
[[nodiscard]] bool workerStopRequested();

// Thread count of a start that names none (30 unless `initWorkerPools` says otherwise).
extern int defaultWorkerCount;

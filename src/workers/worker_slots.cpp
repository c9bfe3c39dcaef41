// The numbered pool slots of the program and the batch start on a coordinator thread. The slot
// tables belong to the GUI thread; a coordinator gets its own references to its pool and batch.
#include <memory>
#include <vector>

#include "text/thread_start.h"
#include "workers/worker_pool.h"
#include "workers/worker_run.h"

int defaultWorkerCount = 30;

namespace {

std::vector<WorkerSlot> workerSlots;
std::vector<std::shared_ptr<WorkerPool>> workerPools;

struct CoordinatorStart {
  std::shared_ptr<WorkerPool> pool;
  std::shared_ptr<WorkerRun> run;
};

void coordinate(CoordinatorStart& start) { WorkerPool::execute(start.run); }

void destroyPools() {
  for (const auto& pool : workerPools) pool->stop();
  workerPools.clear();
  workerSlots.clear();
}

}  // namespace

void initWorkerPools(int slotCount, std::optional<int> defaultThreads) {
  destroyPools();
  for (int i = 0; i < slotCount; ++i) {
    workerSlots.emplace_back();
    workerPools.push_back(std::make_shared<WorkerPool>());
  }
  defaultWorkerCount = defaultThreads.value_or(30);
}

bool startBatchWork(WorkerRoutine routine, std::optional<int> userValue, int itemCount,
                    std::optional<int> threadCount, int slot, WorkerStartFailed onStartFailed) {
  if (slot < 1 || slot > static_cast<int>(workerPools.size())) return false;
  WorkerSlot& job = workerSlots[static_cast<std::size_t>(slot - 1)];
  job = {routine, itemCount, threadCount.value_or(defaultWorkerCount), userValue.value_or(0)};
  const std::shared_ptr<WorkerPool>& pool = workerPools[static_cast<std::size_t>(slot - 1)];
  // Registered here, on the caller's thread, so that a stop right after this call covers the
  // batch even if its coordinator has not run yet.
  std::shared_ptr<WorkerRun> run =
      pool->prepare(job.routine, job.itemCount, job.threadCount, job.userValue);
  if (!run) return false;
  run->onStartFailed = onStartFailed;
  // The coordinator's handle is closed here at once.
  if (!startSharedThread<coordinate>(
          ThreadRole::poolCoordinator,
          std::make_shared<CoordinatorStart>(CoordinatorStart{pool, run}))) {
    run->markFinished();
    return false;
  }
  return true;
}

void stopWorkerPools() {
  destroyPools();
  defaultWorkerCount = 30;
}

std::shared_ptr<WorkerPool> workerPool(int slot) {
  if (slot < 1 || slot > static_cast<int>(workerPools.size())) return nullptr;
  return workerPools[static_cast<std::size_t>(slot - 1)];
}

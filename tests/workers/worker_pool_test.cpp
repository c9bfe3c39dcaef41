// The worker pool: which thread runs which items, the start that returns at once, control updates
// that are one step across threads, and a stop that ends a batch without terminating threads.
#include "workers/worker_pool.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/wait.h"
#include "text/thread_start.h"

namespace {

ULONGLONG nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<ULONGLONG>(counter.QuadPart / (frequency.QuadPart / 1000));
}

// What the routines saw: every call with its thread, in call order per thread.
struct Calls {
  std::mutex mutex;
  std::vector<std::pair<int, DWORD>> calls;  // item, thread
  std::vector<int> userValues;
  void clear() {
    const std::lock_guard lock(mutex);
    calls.clear();
    userValues.clear();
  }
};
Calls seen;
std::atomic<int> routineSleepMs{0};

void recordingRoutine(int item, int userValue) {
  if (routineSleepMs > 0) Sleep(static_cast<DWORD>(routineSleepMs.load()));
  const std::lock_guard lock(seen.mutex);
  seen.calls.emplace_back(item, GetCurrentThreadId());
  seen.userValues.push_back(userValue);
}

// The runs as the threads took them: the items of each thread, sorted by their first item.
std::vector<std::vector<int>> runsByThread() {
  const std::lock_guard lock(seen.mutex);
  std::map<DWORD, std::vector<int>> byThread;
  for (const auto& [item, thread] : seen.calls) byThread[thread].push_back(item);
  std::vector<std::vector<int>> runs;
  for (auto& [thread, items] : byThread) runs.push_back(items);
  std::sort(runs.begin(), runs.end());
  return runs;
}

std::vector<int> itemRange(int first, int last) {
  std::vector<int> items;
  for (int i = first; i <= last; ++i) items.push_back(i);
  return items;
}

struct SplitCase {
  int items;
  int threads;
  std::vector<std::vector<int>> runs;
};

TEST(WorkerPoolTest, ItemsAreSplitIntoContiguousRunsOneThreadEach) {
  const SplitCase cases[] = {
      {20,
       5,
       {itemRange(1, 4), itemRange(5, 8), itemRange(9, 12), itemRange(13, 16), itemRange(17, 20)}},
      // Four runs of five and an extra thread with the remaining three.
      {23,
       5,
       {itemRange(1, 5), itemRange(6, 10), itemRange(11, 15), itemRange(16, 20),
        itemRange(21, 23)}},
      // 24 mod 4 = 0 after the adjustment: four threads, no extra one.
      {24, 5, {itemRange(1, 6), itemRange(7, 12), itemRange(13, 18), itemRange(19, 24)}},
      {7, 2, {itemRange(1, 7)}},
      {3, 10, {{1}, {2}, {3}}},
      {1, 10, {{1}}},
  };
  routineSleepMs = 5;  // every thread is still alive while the others run: thread ids stay apart
  for (const SplitCase& c : cases) {
    seen.clear();
    WorkerPool pool;
    ASSERT_TRUE(pool.start(recordingRoutine, c.items, c.threads, 0, 1));
    EXPECT_EQ(runsByThread(), c.runs) << c.items << " items, " << c.threads << " threads";
    EXPECT_EQ(pool.doneCount(), c.items);
    EXPECT_FALSE(pool.running());
  }
  routineSleepMs = 0;
}

TEST(WorkerPoolTest, ZeroItemsStartNothing) {
  seen.clear();
  WorkerPool pool;
  EXPECT_FALSE(pool.start(recordingRoutine, 0, 10, 0, 1));
  initWorkerPools(1);
  EXPECT_FALSE(startBatchWork(recordingRoutine, std::nullopt, 0, 10, 1));
  EXPECT_FALSE(startBatchWork(recordingRoutine, std::nullopt, 5, 10, 2));  // no such slot
  testsupport::pumpFor(100);
  EXPECT_TRUE(seen.calls.empty());
  EXPECT_EQ(pool.stop(), 0);
  stopWorkerPools();
}

TEST(WorkerPoolTest, BatchStartReturnsAtOnceAndUsesTheSlotDefaults) {
  seen.clear();
  routineSleepMs = 300;
  initWorkerPools(1);
  EXPECT_EQ(defaultWorkerCount, 30);
  const ULONGLONG before = nowMs();
  ASSERT_TRUE(startBatchWork(recordingRoutine, std::nullopt, 60, std::nullopt, 1));
  EXPECT_LT(nowMs() - before, 250u);
  const auto pool = workerPool(1);
  ASSERT_TRUE(pool);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return pool->doneCount() == 60 && !pool->running(); }, 10000));
  // 30 threads by default, two items each, user value 0.
  const auto runs = runsByThread();
  EXPECT_EQ(runs.size(), 30u);
  EXPECT_EQ(runs.front(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(
      std::all_of(seen.userValues.begin(), seen.userValues.end(), [](int v) { return v == 0; }));

  seen.clear();
  initWorkerPools(1, 4);
  ASSERT_TRUE(startBatchWork(recordingRoutine, 7, 8, std::nullopt, 1));
  ASSERT_TRUE(testsupport::waitUntil([&] { return workerPool(1)->doneCount() == 8; }, 10000));
  EXPECT_EQ(runsByThread().size(), 4u);
  EXPECT_TRUE(
      std::all_of(seen.userValues.begin(), seen.userValues.end(), [](int v) { return v == 7; }));
  stopWorkerPools();
  EXPECT_EQ(defaultWorkerCount, 30);
  routineSleepMs = 0;
}

// A progress bar of the test thread, stepped from ten pool threads by reading its position and
// writing it back: the step and the completion check run as one update, so no step is lost and
// exactly one item announces completion.
HWND progressBar = nullptr;
constexpr int kSteppedItems = 100;
std::atomic<int> announcements{0};

void steppingRoutine(int, int) {
  Sleep(1);
  runControlUpdate([] {
    const int position = static_cast<int>(SendMessageA(progressBar, PBM_GETPOS, 0, 0)) + 1;
    Sleep(0);  // invites another thread in between, were the step not one update
    SendMessageA(progressBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    if (position == kSteppedItems) ++announcements;
  });
}

TEST(WorkerPoolTest, ControlUpdatesOfAllThreadsAreOneStepEach) {
  progressBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(progressBar, nullptr);
  SendMessageA(progressBar, PBM_SETRANGE32, 0, kSteppedItems);
  announcements = 0;
  initWorkerPools(1);
  ASSERT_TRUE(startBatchWork(steppingRoutine, std::nullopt, kSteppedItems, 10, 1));
  // The updates are carried out here, on the progress bar's thread, while this thread pumps.
  ASSERT_TRUE(testsupport::waitUntil([] { return !workerPool(1)->running(); }, 20000));
  EXPECT_EQ(SendMessageA(progressBar, PBM_GETPOS, 0, 0), kSteppedItems);
  EXPECT_EQ(announcements, 1);
  stopWorkerPools();
  DestroyWindow(progressBar);
}

// A window of the test thread that counts the updates it receives from pool threads.
std::atomic<int> updatesReceived{0};
std::atomic<int> routineCalls{0};
std::atomic<int> refusedUpdates{0};
HWND counterWindow = nullptr;
constexpr UINT kUpdate = WM_APP + 7;

LRESULT CALLBACK counterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kUpdate) {
    ++updatesReceived;
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND createCounterWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = counterProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "QvWorkerTestCounter";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "QvWorkerTestCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Busy sending: many small updates per item, each waiting for the window's thread.
void sendingRoutine(int, int) {
  ++routineCalls;
  for (int i = 0; i < 20; ++i) {
    if (!runControlUpdate([] { SendMessageA(counterWindow, kUpdate, 0, 0); })) {
      ++refusedUpdates;
      return;
    }
    Sleep(5);
  }
}

TEST(WorkerPoolTest, StopWhileThreadsWaitForThisThreadEndsTheBatchPromptly) {
  counterWindow = createCounterWindow();
  ASSERT_NE(counterWindow, nullptr);
  updatesReceived = 0;
  routineCalls = 0;
  initWorkerPools(1);
  ASSERT_TRUE(startBatchWork(sendingRoutine, std::nullopt, 100, 10, 1));
  // Let the threads get going while this thread pumps, then stop without pumping first: ten
  // threads are blocked in SendMessage to this thread at that moment.
  ASSERT_TRUE(testsupport::waitUntil([] { return updatesReceived > 50; }, 5000));
  Sleep(50);
  const auto pool = workerPool(1);
  const ULONGLONG before = nowMs();
  const int unfinished = pool->stop();
  const ULONGLONG stopMs = nowMs() - before;
  EXPECT_LT(stopMs, 2000u);  // the threads leave at their next update, not after all 100 items
  EXPECT_GT(unfinished, 0);
  EXPECT_FALSE(pool->running());
  const int updatesAtStop = updatesReceived;
  const int callsAtStop = routineCalls;
  testsupport::pumpFor(500);
  EXPECT_EQ(updatesReceived, updatesAtStop);  // nothing reaches the window after stop returned
  EXPECT_EQ(routineCalls, callsAtStop);       // and no item starts
  EXPECT_LT(callsAtStop, 100);
  stopWorkerPools();
  DestroyWindow(counterWindow);
}

// A thread that is still inside a long call (a slow request) when the stop comes is left to end
// on its own, and its later update is refused.
void slowRoutine(int, int) {
  ++routineCalls;
  Sleep(1500);
  if (!runControlUpdate([] { SendMessageA(counterWindow, kUpdate, 0, 0); })) ++refusedUpdates;
}

TEST(WorkerPoolTest, StopDoesNotWaitLongerThanItsBoundAndLateUpdatesAreRefused) {
  counterWindow = createCounterWindow();
  updatesReceived = 0;
  routineCalls = 0;
  refusedUpdates = 0;
  WorkerPool pool;
  const auto run = pool.prepare(slowRoutine, 4, 2, 0);
  ASSERT_TRUE(run);
  HANDLE coordinator = CreateThread(
      nullptr, 0,
      [](void* batch) -> DWORD {
        WorkerPool::execute(*static_cast<std::shared_ptr<WorkerRun>*>(batch));
        return 0;
      },
      const_cast<std::shared_ptr<WorkerRun>*>(&run), 0, nullptr);
  ASSERT_TRUE(testsupport::waitUntil([] { return routineCalls == 2; }, 3000));
  const ULONGLONG before = nowMs();
  EXPECT_EQ(pool.stop(200), 4);
  const ULONGLONG stopMs = nowMs() - before;
  EXPECT_GE(stopMs, 150u);
  EXPECT_LT(stopMs, 1000u);
  // The two threads wake up, find the gate closed and end without starting their second items.
  WaitForSingleObject(coordinator, 5000);
  CloseHandle(coordinator);
  testsupport::pumpFor(100);
  EXPECT_EQ(updatesReceived, 0);
  EXPECT_EQ(refusedUpdates, 2);
  EXPECT_EQ(routineCalls, 2);
  DestroyWindow(counterWindow);
}

// A routine that throws ends only its own item: the process lives on, the thread goes on with its
// next items and the batch ends as usual.
void throwingRoutine(int item, int userValue) {
  if (item % 3 == 0) throw std::runtime_error("item " + std::to_string(item));
  recordingRoutine(item, userValue);
}

TEST(WorkerPoolTest, ARoutineThatThrowsEndsOnlyItsOwnItem) {
  seen.clear();
  initWorkerPools(1);
  ASSERT_TRUE(startBatchWork(throwingRoutine, std::nullopt, 12, 2, 1));
  const auto pool = workerPool(1);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !pool->running(); }, 10000));
  EXPECT_EQ(pool->doneCount(), 12);
  EXPECT_EQ(runsByThread(), (std::vector<std::vector<int>>{{1, 2, 4, 5}, {7, 8, 10, 11}}));
  stopWorkerPools();
}

TEST(WorkerPoolTest, UpdatesOutsideAPoolThreadJustRun) {
  int runs = 0;
  EXPECT_TRUE(runControlUpdate([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(workerStopRequested());
}

}  // namespace

namespace {

std::atomic<int> startFailures{0};
std::atomic<int> updatesAfterFailure{0};

void countStartFailure() { ++startFailures; }

// Each item asks for a control update; none may pass once the start failure was told.
void updatingRoutine(int item, int userValue) {
  recordingRoutine(item, userValue);
  runControlUpdate([] {
    if (startFailures > 0) ++updatesAfterFailure;
  });
}

// A run thread that cannot be started would leave its items unrun and the batch unfinished for
// ever: the batch is stopped instead, the failure is told once, and no update passes after it.
TEST(WorkerPoolTest, ARunThreadThatCannotStartStopsTheBatchAndIsTold) {
  seen.clear();
  startFailures = 0;
  updatesAfterFailure = 0;
  initWorkerPools(1);
  refuseThreadStartsForTest(ThreadRole::poolRun, 1);
  ASSERT_TRUE(startBatchWork(updatingRoutine, std::nullopt, 40, 4, 1, countStartFailure));
  const auto pool = workerPool(1);
  ASSERT_TRUE(testsupport::waitUntil([&] { return startFailures > 0 && !pool->running(); }, 10000));
  refuseThreadStartsForTest(ThreadRole::poolRun, 0);
  EXPECT_EQ(startFailures, 1);
  EXPECT_EQ(pool->doneCount(), 0) << "a batch stopped at its first thread runs nothing";
  EXPECT_EQ(updatesAfterFailure, 0);
  stopWorkerPools();
}

// The coordinator itself cannot be started: the start says so, and nothing runs.
TEST(WorkerPoolTest, ACoordinatorThatCannotStartFailsTheStart) {
  seen.clear();
  startFailures = 0;
  initWorkerPools(1);
  refuseThreadStartsForTest(ThreadRole::poolCoordinator, 1);
  EXPECT_FALSE(startBatchWork(recordingRoutine, std::nullopt, 10, 2, 1, countStartFailure));
  refuseThreadStartsForTest(ThreadRole::poolCoordinator, 0);
  EXPECT_FALSE(workerPool(1)->running());
  EXPECT_EQ(startFailures, 0);
  // The next start works as usual.
  ASSERT_TRUE(startBatchWork(recordingRoutine, std::nullopt, 10, 2, 1, countStartFailure));
  ASSERT_TRUE(testsupport::waitUntil([&] { return workerPool(1)->doneCount() == 10; }, 10000));
  stopWorkerPools();
}

}  // namespace

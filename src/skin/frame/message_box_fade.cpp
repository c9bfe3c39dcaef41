#include "skin/frame/message_box_fade.h"

#include <atomic>
#include <mutex>

#include "text/sent_messages.h"
#include "text/thread_start.h"

namespace {

constexpr DWORD kStopWaitMs = 2000;

std::atomic<int> fadeThreads{0};

}  // namespace

// Shared by the box's thread and the fade thread. `stopped` is only read and written under
// `gate`; the fade thread holds `gate` across each SetLayeredWindowAttributes, so after the box's
// thread has set `stopped` under it, no later call can reach the window. `wake` cuts a pause
// short.
struct FadeShared {
  HWND box = nullptr;
  std::mutex gate;
  bool stopped = false;
  KernelHandle wake;
};

namespace {

void fadeIn(FadeShared& shared) {
  for (const FadeStep& step : messageBoxFadeSteps()) {
    if (WaitForSingleObject(shared.wake.get(), static_cast<DWORD>(step.delayMs)) == WAIT_OBJECT_0)
      break;
    std::lock_guard lock(shared.gate);
    if (shared.stopped) break;
    SetLayeredWindowAttributes(shared.box, 0, step.alpha, LWA_ALPHA);
  }
  --fadeThreads;
}

// Only the lock can throw, and the fade simply ends there.
void fadeEnded(FadeShared&) { --fadeThreads; }

}  // namespace

std::array<FadeStep, 10> messageBoxFadeSteps() {
  std::array<FadeStep, 10> steps{};
  for (int i = 1; i <= 10; ++i) steps[i - 1] = {50 - 5 * i, static_cast<BYTE>(24 * i)};
  return steps;
}

MessageBoxFade::MessageBoxFade(HWND box) : shared_(std::make_shared<FadeShared>()) {
  shared_->box = box;
  shared_->wake.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (shared_->wake) {
    ++fadeThreads;
    thread_ = startSharedThread<fadeIn, fadeEnded>(ThreadRole::messageBoxFade, shared_);
    if (thread_) return;
    --fadeThreads;
  }
  // No fade: the box, still transparent, is shown at its full alpha at once rather than never.
  SetLayeredWindowAttributes(box, 0, messageBoxFadeSteps().back().alpha, LWA_ALPHA);
}

MessageBoxFade::~MessageBoxFade() { stop(); }

void MessageBoxFade::stop() {
  if (!thread_) return;
  SetEvent(shared_->wake.get());
  // Should the fade thread's call ever need this thread, it is answered while we wait.
  lockDelivering(shared_->gate);
  shared_->stopped = true;
  shared_->gate.unlock();
  // From here on the thread only leaves; the wait just lets it finish before the box goes.
  WaitForSingleObject(thread_.get(), kStopWaitMs);
  thread_.reset();
}

int runningFadeThreads() { return fadeThreads.load(); }

// The fade-in of a skinned message box: its layered alpha rises from 0 to 240 in ten steps on a
// thread of its own, so the box's own thread keeps answering while it appears.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "text/unique_handle.h"

struct FadeStep {
  int delayMs;  // pause before the step
  BYTE alpha;
};
// Ten steps: 45, 40, ... 0 ms apart (225 ms in all), alpha 24, 48, ... 240.
[[nodiscard]] std::array<FadeStep, 10> messageBoxFadeSteps();

struct FadeShared;

// One running fade. The thread shares only a small state block with the box's thread: a stop flag
// behind a gate that the thread holds while it changes the alpha. Once `stop` has returned, the
// thread never touches the window again, so a closed box's handle (or a new window that got it)
// is safe.
class MessageBoxFade {
 public:
  // Starts fading `box` in. When no thread can be started the box gets its final alpha at once
  // (and the object has no thread).
  explicit MessageBoxFade(HWND box);
  ~MessageBoxFade();
  MessageBoxFade(const MessageBoxFade&) = delete;
  MessageBoxFade& operator=(const MessageBoxFade&) = delete;

  // Stops the fade where it stands. Called on the box's thread before the window goes; it waits
  // for the thread a bounded time, answering messages sent to this thread meanwhile.
  void stop();

 private:
  std::shared_ptr<FadeShared> shared_;
  KernelHandle thread_;
};

// Fade threads now running (tests check that a closed box leaves none behind).
[[nodiscard]] int runningFadeThreads();

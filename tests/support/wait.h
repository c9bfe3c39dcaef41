// Waiting in tests: poll a condition with a deadline while the calling thread's messages are
// processed, instead of sleeping a fixed time.
#pragma once

#include <functional>

namespace testsupport {

// Dispatches every message pending on the calling thread's queue.
void pumpMessages();

// Pumps messages until the condition holds or the time is up; returns the condition's last value.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// Pumps messages for the given time.
void pumpFor(int milliseconds);

// Threads of this process now.
[[nodiscard]] int processThreadCount();

}  // namespace testsupport

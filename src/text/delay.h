// Waiting without freezing the calling thread's windows.
#pragma once

#include <optional>

// Dispatches every message pending on the calling thread's queue.
void pumpMessages();

// Waits `amount` units (unit 0 ms, 1 s, 2 min, 3 h, any other value is the factor in ms) on a
// waitable timer while the calling thread's messages keep being processed. With neither argument
// it returns at once. Always returns true.
bool pumpingDelay(std::optional<int> amount = std::nullopt, std::optional<int> unit = std::nullopt);

// Waiting without freezing the calling thread's windows.
#pragma once

#include <optional>

// Dispatches every message pending on the calling thread's queue. A quit request is not consumed:
// it is posted again for the thread's message loop and the result is false (true otherwise).
bool pumpMessages();

// Waits `amount` units (unit absent or 0 ms, 1 s, 2 min, 3 h, any other value is the factor in ms)
// on a waitable timer while the calling thread's messages keep being processed. Without an amount,
// or when amount or factor is not positive, it returns at once. Always returns true.
bool pumpingDelay(std::optional<int> amount = std::nullopt, std::optional<int> unit = std::nullopt);

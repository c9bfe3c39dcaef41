#include "text/thread_start.h"

#include <process.h>

#include <atomic>

namespace {

constexpr int roleCount = static_cast<int>(ThreadRole::animation) + 1;
std::atomic<int> refusals[roleCount];

// True (and one refusal used) when a test asked for this start to fail.
bool refusedForTest(ThreadRole role) {
  std::atomic<int>& left = refusals[static_cast<int>(role)];
  int now = left.load();
  while (now > 0) {
    if (left.compare_exchange_weak(now, now - 1)) return true;
  }
  return false;
}

}  // namespace

KernelHandle startThread(ThreadRole role, ThreadRoutine routine, void* parameter) {
  if (refusedForTest(role)) return KernelHandle();
  // _beginthreadex rather than CreateThread: the routine may use the C run-time library.
  return KernelHandle(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, routine, parameter, 0, nullptr)));
}

void refuseThreadStartsForTest(ThreadRole role, int count) {
  refusals[static_cast<int>(role)] = count;
}

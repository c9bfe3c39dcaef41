/*
 * Routes download events from a callback that carries no context to the recorder built last,
 * through one global pointer, so a test can poll for them.
 */
#include "download_test_util.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/files.h"

namespace dltest {

std::string rangeFrom(unsigned long long start) { return "bytes=" + std::to_string(start) + "-"; }

// A failed write ends only this helper; the calling test goes on.
void writeBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(testsupport::writeFile(path, bytes)) << path;
}

namespace {
std::atomic<EventRecorder*> activeRecorder{nullptr};
}  // namespace

EventRecorder::EventRecorder() { activeRecorder = this; }
EventRecorder::~EventRecorder() { activeRecorder = nullptr; }

int EventRecorder::callback(int event, long long a2, long long a3, long long a4, long long) {
  if (EventRecorder* recorder = activeRecorder.load()) {
    std::lock_guard lock(recorder->mutex_);
    recorder->events_.push_back({event, a2, a3, a4});
  }
  return 0;
}

std::vector<Event> EventRecorder::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int EventRecorder::count(int code) const {
  int n = 0;
  // events() returns a copy, so the mutex is not held while counting.
  for (const Event& event : events()) n += event.code == code;
  return n;
}

// Events recorded before the call count too, so an earlier one returns true at once.
bool EventRecorder::waitFor(int code, int timeoutMs) const {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    if (count(code) > 0) return true;
    Sleep(10);
  }
  // Catches an event that came during the last Sleep.
  return count(code) > 0;
}

}  // namespace dltest

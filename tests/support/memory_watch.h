// Watching a process's memory during a test: the largest working set seen while the watch lives.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace testsupport {

// Samples the working set of `process` (default: this one) every 10 ms from a thread of its own.
class WorkingSetWatch {
 public:
  explicit WorkingSetWatch(HANDLE process = GetCurrentProcess());
  ~WorkingSetWatch();
  WorkingSetWatch(const WorkingSetWatch&) = delete;
  WorkingSetWatch& operator=(const WorkingSetWatch&) = delete;

  // The working set when the watch began, and the largest seen since (bytes).
  [[nodiscard]] unsigned long long atStart() const { return atStart_; }
  [[nodiscard]] unsigned long long peak() const { return peak_.load(); }
  // How far the working set rose above its start, in MB.
  [[nodiscard]] double growthMb() const;

 private:
  [[nodiscard]] unsigned long long sample() const;

  HANDLE process_;
  unsigned long long atStart_ = 0;
  std::atomic<unsigned long long> peak_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport

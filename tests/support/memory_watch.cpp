/*
 * Polls a process's working set from a background thread and keeps the maximum, so a peak between
 * two samples can go unseen.
 */
#include "support/memory_watch.h"

#include <psapi.h>

namespace testsupport {

WorkingSetWatch::WorkingSetWatch(HANDLE process) : process_(process) {
  atStart_ = sample();
  peak_ = atStart_;
  thread_ = std::thread([this] {
    while (!stop_) {
      const unsigned long long now = sample();
      if (now > peak_) peak_ = now;
      Sleep(10);
    }
  });
}

WorkingSetWatch::~WorkingSetWatch() {
  stop_ = true;
  // The thread uses this object's members and must end before they are destroyed.
  thread_.join();
}

double WorkingSetWatch::growthMb() const {
  return peak() > atStart_ ? static_cast<double>(peak() - atStart_) / (1024.0 * 1024.0) : 0.0;
}

unsigned long long WorkingSetWatch::sample() const {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process_, &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

}  // namespace testsupport

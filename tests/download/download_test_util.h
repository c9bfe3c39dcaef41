// Helpers of the download tests: the shared file helpers, and a recorder of the manager's events
// (the callback runs on the manager's thread, so the recorder has a mutex).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/files.h"

namespace dltest {

using testsupport::fileExists;
using testsupport::folderEntries;
using testsupport::readFile;
using testsupport::TempFolder;

// The Range header value asking for everything from `start` on.
std::string rangeFrom(unsigned long long start);
// Makes the bytes the whole content of the file (a test failure when it cannot be written).
void writeBytes(const std::string& path, const std::string& bytes);

struct Event {
  int code;
  long long a2, a3, a4;
};

// One recorder at a time (the callback is a plain function).
class EventRecorder {
 public:
  EventRecorder();
  ~EventRecorder();
  static int callback(int event, long long a2, long long a3, long long a4, long long a5);
  std::vector<Event> events() const;
  int count(int code) const;
  // Waits (sleeping, no messages needed) until an event of `code` was seen or the time is up.
  bool waitFor(int code, int timeoutMs) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace dltest

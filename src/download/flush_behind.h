// The partial file's flushes, done behind the transfer: a thread of its own flushes the file to
// the disk and then rewrites the resume record with the length flushed, while the transfer goes on
// reading. A transfer that waited for each flush ran at the disk's pace, not the network's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "download/partial_download.h"
#include "text/unique_handle.h"

class FlushBehind {
 public:
  // `file` stays the caller's and must stay open until this is gone.
  FlushBehind(HANDLE file, std::wstring recordPath);
  // Drops a flush not begun yet and waits for the one under way.
  ~FlushBehind();
  FlushBehind(const FlushBehind&) = delete;
  FlushBehind& operator=(const FlushBehind&) = delete;

  // False when its thread could not be started: the caller flushes in its own time then.
  [[nodiscard]] bool running() const { return static_cast<bool>(thread_); }
  // Flush the file, then write `record` (its onDisk the bytes written so far). Replaces a request
  // whose flush has not begun.
  void ask(const ResumeRecord& record);
  // Returns once nothing is asked for or under way: the file and the record are the caller's
  // alone again. The onDisk of the last record written, or -1.
  long long settle();

  struct Shared;  // what the flush thread shares with its owner

 private:
  std::shared_ptr<Shared> shared_;
  KernelHandle thread_;
};

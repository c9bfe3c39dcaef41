// The download manager: runs one HTTP download task at a time on a thread of its own, streaming
// the body through a fixed block buffer straight into the file (never into the WinInet cache), and
// reports through the task's event callback. A transfer continues the partial file a previous
// one left (partial_download.h) and retries a transient failure within the task, each retry
// continuing from the bytes already written.
//
// Threads: the GUI thread adds tasks and polls the counters; the task thread writes them. The
// counters are atomics; the task record, the file path, the retry wait and the outcome are behind
// one mutex, which the event callback never runs under: a callback may call back into the manager.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "download/download_task.h"
#include "text/unique_handle.h"

enum class DownloadResult {
  ok = 0,
  stopped = 1,  // ended by end()
  badTask = 2,  // not a download, or no source / no local file
  cannotCreateFile = 3,
  connectFailed = 4,  // refused, unknown host, time-out before an answer
  httpError = 5,      // a status of 400 or above, or one that is neither 200 nor an asked-for 206
  cutShort = 6,       // fewer bytes than announced, or the connection failed while reading
  writeFailed = 7,
  failedInternally = 8,  // out of memory, or the event callback threw
};

struct DownloadOutcome {
  DownloadResult result = DownloadResult::ok;
  long long detail = 0;   // HTTP status or system error code
  long long bytes = 0;    // body bytes written
  Text path;              // the finished file (empty unless ok), in code page 936
  std::wstring widePath;  // the same, its full name
  // Of a finished file: the strong ETag (with its quotes) or the Last-Modified date it was fetched
  // under, empty when the site gave neither.
  Text validator;
};

// Reason of a failure, in words for the user (empty for ok).
[[nodiscard]] Text downloadResultText(const DownloadOutcome& outcome);

// The waits before the retries of a transient failure (no connection, a cut or timed-out
// transfer, HTTP 408, 429, 500, 502, 503, 504), in order: as many retries as waits.
inline const std::vector<DWORD> defaultRetryDelaysMs = {1000, 2000, 4000, 8000, 16000};
// A Retry-After of at most this many seconds replaces the wait.
inline constexpr long long longestRetryAfterSeconds = 60;

// A task waiting to retry.
struct RetryWait {
  int retry = 0;            // 1 for the first retry
  ULONGLONG dueTick = 0;    // GetTickCount64 when the retry starts
  DownloadOutcome failure;  // what failed
};

class DownloadManager {
 public:
  DownloadManager();
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // Copies the record and starts the transfer on a new thread. False (nothing done) while a task
  // is still attached, or when no thread could be started.
  bool addTask(const DownloadTask& task);
  // True from a successful add until the ended task's callback has returned.
  [[nodiscard]] bool busy() const;
  // Bytes of the current (or last) task written so far.
  [[nodiscard]] long long doneLength() const;
  // Bytes received since the previous call.
  long long speed();
  // The file the current task writes now (its partial file while the transfer runs, the finished
  // file afterwards); empty before the first task.
  [[nodiscard]] Text localFilePath() const;
  // The same under its full name (code page 936 may lack characters of a title).
  [[nodiscard]] LocalFileName localFileName() const;
  // How the last ended task ended.
  [[nodiscard]] DownloadOutcome lastOutcome() const;
  // The retry the current task waits for; empty while it transfers or when it has ended.
  [[nodiscard]] std::optional<RetryWait> retryWait() const;
  // The retry waits of the tasks added from now on (defaultRetryDelaysMs until set).
  void setRetryDelays(std::vector<DWORD> delaysMs);
  // Stops a running task, at once when it waits to retry: no event is delivered after this
  // returns (an event under way is let finish, messages sent to this thread answered meanwhile),
  // and its partial file is kept for the next transfer to that file. Waits for the task
  // thread up to `waitMs`; a thread blocked inside WinInet longer than that is left to its receive
  // time-out (it owns everything it uses). The manager is idle and usable again afterwards.
  void end(DWORD waitMs = 3000);

  struct Run;  // one task's shared state (download_manager.cpp)

 private:
  std::shared_ptr<Run> current_;  // GUI thread only
  KernelHandle thread_;           // GUI thread only
  std::vector<DWORD> retryDelaysMs_ =
      defaultRetryDelaysMs;  // GUI thread only; copied into each run
};

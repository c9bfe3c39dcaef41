// The download task record: what the program hands the download manager for one transfer, and the
// event callback through which the manager reports back on its own thread.
#pragma once

#include <optional>
#include <string>

#include "text/types.h"

// Called on the manager's thread as (event, and four values). The values are 64 bits wide so that
// lengths above 2 GB arrive whole. Returns 0.
using DownloadEventCallback = int (*)(int event, long long a2, long long a3, long long a4,
                                      long long a5);

namespace downloadEvent {
// The total length is known: a3 = length in bytes.
inline constexpr int totalKnown = 3;
// The task has ended, whatever the outcome: a2 = DownloadResult, a3 = HTTP status or system error
// code, a4 = bytes written. The manager detaches the task once the callback has returned.
inline constexpr int ended = 4;
}  // namespace downloadEvent

inline constexpr int downloadKind = 0x1000;

struct DownloadTask {
  int kind = 1;    // 0x1000: download
  Text source;     // address to fetch
  Text localFile;  // file written (the manager never overwrites another file)
  // The same file under its full UTF-16 name when its title holds characters code page 936 lacks;
  // when set, it is the file written and `localFile` only its code page 936 form.
  std::wstring wideLocalFile;
  Text userName = "anonymous";          // FTP sources only
  Text password = "guest@velvora.com";  // FTP sources only
  int flag6 = 1;                        // passed on unchanged
  int rateLimit = 0;                    // bytes per second, 0 = unlimited
  int connectTimeoutMs = 20000;
  int sendTimeoutMs = 20000;
  int receiveTimeoutMs = 20000;
  int waitMs = 1000;      // pause before a task's connection is retried (not retried here)
  int blockSize = 20480;  // bytes asked for per receive
  // A transfer that receives fewer than `stallBytes` in `stallWindowMs` has stalled (a server
  // sending a byte now and then, inside the receive time-out): it ends as a transient failure and
  // is continued with a range. 0 in either: never.
  int stallBytes = 1024;
  int stallWindowMs = 30000;
  int value13 = 1024;  // passed on unchanged
  int value14 = 0;     // passed on unchanged
  DownloadEventCallback callback = nullptr;
  Text text16;              // passed on unchanged
  int ftpTransferMode = 1;  // 3: binary or text by binaryExtensions
  Text binaryExtensions = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
  std::optional<Text> text19;
  std::optional<Text> text20;
};

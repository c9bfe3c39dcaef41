// The download task record: what the program hands the download manager for one transfer, and the
// event callback through which the manager reports back on its own thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/encoding.h"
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

// The name of the file a task writes, whole in UTF-16: a title may hold characters code page 936
// lacks. Its code page 936 form is derived from it; one given in code page 936 keeps its bytes.
class LocalFileName {
 public:
  LocalFileName() = default;
  LocalFileName(std::wstring wide) : wide_(std::move(wide)) {}
  LocalFileName(const Text& gbk) : wide_(gbkToWide(gbk)) {}
  LocalFileName(const char* gbk) : LocalFileName(Text(gbk)) {}

  [[nodiscard]] const std::wstring& wide() const { return wide_; }
  [[nodiscard]] Text gbk() const { return wideToGbk(wide_); }
  [[nodiscard]] bool empty() const { return wide_.empty(); }

 private:
  std::wstring wide_;
};

struct DownloadTask {
  int kind = 1;                         // 0x1000: download
  Text source;                          // address to fetch
  LocalFileName localFile;              // file written (the manager never overwrites another file)
  Text userName = "anonymous";          // FTP sources only
  Text password = "guest@velvora.com";  // FTP sources only
  int flag6 = 1;                        // passed on unchanged
  int rateLimit = 0;                    // bytes per second, 0 = unlimited
  int connectTimeoutMs = 20000;
  int sendTimeoutMs = 20000;
  int receiveTimeoutMs = 20000;
  int waitMs = 1000;  // pause before a task's connection is retried (not retried here)
  // Bytes asked for per receive: 256 KB measured best on loopback (scripts/bench-download.sh);
  // memory stays one block whatever the file's size.
  int blockSize = 256 * 1024;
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
  // A finished file named `localFile` is ours and damaged or stale: the new one replaces it once it
  // is whole (never before), instead of taking the next free name.
  bool replaceFinished = false;
  // Earlier links of the same video (a link that expired, then a fresh one from the site): a
  // partial file of one of them is continued under `source`, If-Range guarding the content.
  std::vector<Text> formerSources;
};

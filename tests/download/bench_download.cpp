// bench_download [--plain] URL FILE [BLOCK-SIZE]: downloads URL into FILE with the tool's download
// manager and prints one line of figures: bytes, seconds, MB/s, and the process's memory before
// and at its peak during the transfer (working set and private bytes, sampled every 10 ms). With
// --plain the same transfer runs as a bare WinInet loop of reads of the block size written
// straight to the file: the ceiling this platform allows for such reads. Not a test: run by
// scripts/bench-download.sh, which also times curl against the same demo site.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "download/download_manager.h"
#include "download/http_answer.h"
#include "text/unique_handle.h"
#include "text/url.h"
#include "web/internet_handle.h"

namespace {

std::atomic<bool> ended{false};

int onEvent(int event, long long, long long, long long, long long) {
  if (event == downloadEvent::ended) ended = true;
  return 0;
}

PROCESS_MEMORY_COUNTERS_EX memoryNow() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  return counters;
}

// The bare transfer: one request, reads of `blockSize` written as they come. Bytes, or -1.
long long plainTransfer(const DownloadTask& task) {
  const RequestAddress url = splitRequestAddress(task.source);
  if (url.host.empty()) return -1;
  InternetHandle session(InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  InternetHandle connection(InternetConnectA(session.get(), url.host.c_str(),
                                             static_cast<INTERNET_PORT>(url.port), nullptr, nullptr,
                                             INTERNET_SERVICE_HTTP, 0, 0));
  const DWORD flags =
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | (url.secure ? INTERNET_FLAG_SECURE : 0);
  InternetHandle request(HttpOpenRequestA(connection.get(), "GET", url.object.c_str(), "HTTP/1.1",
                                          nullptr, nullptr, flags, 0));
  if (!request.get() || !HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0)) return -1;
  FileHandle file(CreateFileA(task.localFile.gbk().c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr));
  if (!file) return -1;
  std::string block(static_cast<std::size_t>(task.blockSize), '\0');
  long long bytes = 0;
  DWORD got = 0, written = 0;
  while (InternetReadFile(request.get(), block.data(), static_cast<DWORD>(block.size()), &got) &&
         got > 0) {
    if (!WriteFile(file.get(), block.data(), got, &written, nullptr)) return -1;
    bytes += got;
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plain = argc > 1 && std::string(argv[1]) == "--plain";
  if (plain) {
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_download [--plain] URL FILE [BLOCK-SIZE]\n");
    return 2;
  }
  DeleteFileA(argv[2]);
  DownloadTask task;
  task.kind = downloadKind;
  task.source = argv[1];
  task.localFile = argv[2];
  // The values the program sets for every task.
  task.connectTimeoutMs = 5000;
  task.sendTimeoutMs = 5001;
  task.receiveTimeoutMs = 10000;
  if (argc == 4) task.blockSize = std::atoi(argv[3]);
  task.callback = onEvent;

  DownloadManager manager;
  const PROCESS_MEMORY_COUNTERS_EX before = memoryNow();
  SIZE_T peakWorkingSet = before.WorkingSetSize;
  SIZE_T peakPrivate = before.PrivateUsage;
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  DownloadOutcome outcome;
  if (plain) {
    const long long bytes = plainTransfer(task);
    outcome = DownloadOutcome{
        bytes >= 0 ? DownloadResult::ok : DownloadResult::connectFailed, 0, bytes, {}};
  } else {
    if (!manager.addTask(task)) return 1;
    while (!ended) {
      Sleep(10);
      const PROCESS_MEMORY_COUNTERS_EX now = memoryNow();
      peakWorkingSet = std::max(peakWorkingSet, now.WorkingSetSize);
      peakPrivate = std::max(peakPrivate, now.PrivateUsage);
    }
    outcome = manager.lastOutcome();
  }
  QueryPerformanceCounter(&end);
  const double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
  const double megabytes = double(outcome.bytes) / (1024.0 * 1024.0);
  std::printf(
      "result=%d bytes=%lld seconds=%.3f mbps=%.1f ws_before_kb=%llu ws_peak_kb=%llu "
      "private_before_kb=%llu private_peak_kb=%llu\n",
      static_cast<int>(outcome.result), outcome.bytes, seconds, megabytes / seconds,
      static_cast<unsigned long long>(before.WorkingSetSize / 1024),
      static_cast<unsigned long long>(peakWorkingSet / 1024),
      static_cast<unsigned long long>(before.PrivateUsage / 1024),
      static_cast<unsigned long long>(peakPrivate / 1024));
  std::fflush(stdout);
  return outcome.result == DownloadResult::ok ? 0 : 1;
}

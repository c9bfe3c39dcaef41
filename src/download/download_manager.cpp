// One task = one thread with its own WinInet session. The body goes from InternetReadFile into a
// block buffer of the task's block size and from there with WriteFile into a partial file beside
// the target, which is renamed to a free name only when every announced byte has arrived; a failed
// or stopped transfer deletes it, so no partial file ever looks like a finished video.
#include "download/download_manager.h"

#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <vector>

#include "download/file_names.h"
#include "web/internet_handle.h"

struct DownloadManager::Run {
  DownloadTask task;  // copy owned by the run; read only after the start
  std::atomic<long long> done{0};
  std::atomic<long long> sinceQuery{0};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> finished{false};  // set after the ended-callback has returned

  // Guards the members below and the delivery of events: end() takes it to silence the run, so no
  // event can start after end() has returned.
  mutable std::mutex mutex;
  bool silenced = false;
  Text writingPath;
  DownloadOutcome outcome;
};

namespace {

using Run = DownloadManager::Run;


// The partial file: deleted on destruction unless it was completed and renamed.
class PartialFile {
 public:
  explicit PartialFile(Text path) : path_(std::move(path)) {
    handle_ = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  }
  ~PartialFile() {
    close();
    if (!kept_) DeleteFileA(path_.c_str());
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Reserves the full length at once, so the size on disk shows the file's size from the start.
  void reserve(long long length) {
    LARGE_INTEGER size{};
    size.QuadPart = length;
    if (SetFilePointerEx(handle_, size, nullptr, FILE_BEGIN)) SetEndOfFile(handle_);
    size.QuadPart = 0;
    SetFilePointerEx(handle_, size, nullptr, FILE_BEGIN);
  }
  bool write(const char* data, DWORD length) {
    DWORD written = 0;
    return WriteFile(handle_, data, length, &written, nullptr) && written == length;
  }
  // Cuts the file at the current position (the reserve may have been larger than what came).
  void truncateHere() { SetEndOfFile(handle_); }
  void close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  // Renames the closed file to `target`, or to the next free name when `target` was taken in the
  // meantime. The final path, or empty.
  Text keepAs(const Text& target) {
    close();
    Text name = target;
    for (int attempt = 0; attempt < 16 && !name.empty(); ++attempt) {
      if (MoveFileExA(path_.c_str(), name.c_str(), MOVEFILE_COPY_ALLOWED)) {
        kept_ = true;
        return name;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return {};
      name = freeFilePath(target);
    }
    return {};
  }

 private:
  Text path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

DownloadOutcome failed(DownloadResult result, long long detail, long long bytes = 0) {
  return DownloadOutcome{result, detail, bytes, {}};
}

void setTimeouts(HINTERNET handle, const DownloadTask& task) {
  const auto set = [handle](DWORD option, int ms) {
    if (ms <= 0) return;
    DWORD value = static_cast<DWORD>(ms);
    InternetSetOptionA(handle, option, &value, sizeof value);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, task.connectTimeoutMs);
  set(INTERNET_OPTION_SEND_TIMEOUT, task.sendTimeoutMs);
  set(INTERNET_OPTION_DATA_SEND_TIMEOUT, task.sendTimeoutMs);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, task.receiveTimeoutMs);
  set(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, task.receiveTimeoutMs);
}

struct UrlParts {
  Text host;
  INTERNET_PORT port = 0;
  Text object;  // path and query
  bool secure = false;
};

// The parts of an http or https address; empty for other schemes or a malformed address.
std::optional<UrlParts> splitUrl(const Text& url) {
  char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
  std::vector<char> path(url.size() + 2);
  std::vector<char> extra(url.size() + 2);
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  UrlParts result;
  result.host = host;
  result.port = parts.nPort;
  Text object = Text(path.data()) + extra.data();
  result.object = object.empty() ? Text(1, '/') : std::move(object);
  result.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return result;
}

// Content-Length as a 64-bit number; -1 when absent or not a number.
long long contentLength(HINTERNET request) {
  char text[32] = {};
  DWORD size = sizeof text - 1;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return -1;
  long long value = -1;
  const auto [end, error] = std::from_chars(text, text + size, value);
  return error == std::errc() && value >= 0 ? value : -1;
}

DWORD statusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return status;
}

void deliver(Run& run, int event, long long a2, long long a3, long long a4, long long a5) {
  std::lock_guard lock(run.mutex);
  if (!run.silenced && run.task.callback) run.task.callback(event, a2, a3, a4, a5);
}

// Keeps the average rate at or below the limit by sleeping (in slices, so a stop is seen).
void honourRateLimit(Run& run, ULONGLONG startTick) {
  const int limit = run.task.rateLimit;
  if (limit <= 0) return;
  const long long due = run.done.load() * 1000 / limit;
  while (!run.stopRequested) {
    const long long elapsed = static_cast<long long>(GetTickCount64() - startTick);
    if (elapsed >= due) return;
    Sleep(static_cast<DWORD>(std::min<long long>(due - elapsed, 50)));
  }
}

DownloadOutcome transfer(Run& run) {
  const DownloadTask& task = run.task;
  if ((task.kind & 0xFF00) != downloadKind || task.source.empty() || task.localFile.empty()) {
    return failed(DownloadResult::badTask, 0);
  }

  InternetHandle session(InternetOpenA("Qorvandu", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session.get()) return failed(DownloadResult::connectFailed, GetLastError());
  setTimeouts(session.get(), task);

  // Never through the WinInet cache: a video of hundreds of MB would otherwise be written twice.
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                      INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH;
  std::optional<InternetHandle> connection;
  std::optional<InternetHandle> request;
  long long total = -1;
  const std::optional<UrlParts> url = splitUrl(task.source);
  if (url) {
    // HTTP goes through its own connection and request handles, so the time-outs are set on the
    // request itself before anything is sent (a session's time-outs alone do not reach every
    // wait of the request under every WinInet).
    connection.emplace(InternetConnectA(session.get(), url->host.c_str(), url->port, nullptr, nullptr,
                                        INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection->get()) return failed(DownloadResult::connectFailed, GetLastError());
    setTimeouts(connection->get(), task);
    request.emplace(HttpOpenRequestA(connection->get(), "GET", url->object.c_str(), "HTTP/1.1", nullptr, nullptr,
                                     flags | (url->secure ? INTERNET_FLAG_SECURE : 0), 0));
    if (!request->get()) return failed(DownloadResult::connectFailed, GetLastError());
    setTimeouts(request->get(), task);
    if (!HttpSendRequestA(request->get(), nullptr, 0, nullptr, 0)) {
      return failed(DownloadResult::connectFailed, GetLastError());
    }
    const DWORD status = statusCode(request->get());
    if (status == 0) return failed(DownloadResult::connectFailed, GetLastError());
    if (status >= 400) return failed(DownloadResult::httpError, status);
    total = contentLength(request->get());
  } else {
    // Other schemes (FTP, ...) as WinInet opens them.
    request.emplace(InternetOpenUrlA(session.get(), task.source.c_str(), nullptr, 0, flags, 0));
    if (!request->get()) return failed(DownloadResult::connectFailed, GetLastError());
  }
  if (run.stopRequested) return failed(DownloadResult::stopped, 0);
  if (total >= 0) deliver(run, downloadEvent::totalKnown, 0, total, 0, 0);

  const Text target = freeFilePath(task.localFile);
  if (target.empty()) return failed(DownloadResult::cannotCreateFile, ERROR_FILE_EXISTS);
  PartialFile file(target + Text(partialSuffix));
  if (!file.valid()) return failed(DownloadResult::cannotCreateFile, GetLastError());
  {
    std::lock_guard lock(run.mutex);
    run.writingPath = target + Text(partialSuffix);
  }
  if (total > 0) file.reserve(total);

  const DWORD blockSize = static_cast<DWORD>(std::clamp(task.blockSize, 512, 16 << 20));
  std::vector<char> block(blockSize);
  const ULONGLONG startTick = GetTickCount64();
  for (;;) {
    if (run.stopRequested) return failed(DownloadResult::stopped, 0, run.done);
    DWORD got = 0;
    if (!InternetReadFile(request->get(), block.data(), blockSize, &got)) {
      return failed(DownloadResult::cutShort, GetLastError(), run.done);
    }
    if (got == 0) break;
    if (!file.write(block.data(), got)) return failed(DownloadResult::writeFailed, GetLastError(), run.done);
    run.done += got;
    run.sinceQuery += got;
    honourRateLimit(run, startTick);
  }
  if (total >= 0 && run.done != total) return failed(DownloadResult::cutShort, 0, run.done);
  file.truncateHere();

  Text finalPath = file.keepAs(target);
  if (finalPath.empty()) return failed(DownloadResult::writeFailed, GetLastError(), run.done);
  {
    std::lock_guard lock(run.mutex);
    run.writingPath = finalPath;
  }
  return DownloadOutcome{DownloadResult::ok, 0, run.done, finalPath};
}

DWORD WINAPI taskThreadMain(void* parameter) {
  // The thread holds its own reference: the run outlives an end() that gave up waiting.
  std::shared_ptr<Run> run(std::move(*static_cast<std::shared_ptr<Run>*>(parameter)));
  delete static_cast<std::shared_ptr<Run>*>(parameter);

  DownloadOutcome outcome;
  try {
    outcome = transfer(*run);
  } catch (...) {
    // Out of memory, or a callback that threw: the task fails (its partial file is gone) and the
    // queue goes on. Leaving the thread, the exception would end the whole program.
    outcome = failed(DownloadResult::failedInternally, 0, run->done);
  }
  {
    std::lock_guard lock(run->mutex);
    run->outcome = outcome;
  }
  try {
    deliver(*run, downloadEvent::ended, static_cast<long long>(outcome.result), outcome.detail,
            outcome.bytes, 0);
  } catch (...) {
    // The task has ended all the same.
  }
  run->finished = true;  // only now may the next task be added
  return 0;
}

}  // namespace

Text downloadResultText(const DownloadOutcome& outcome) {
  const Text detail = std::to_string(outcome.detail);
  switch (outcome.result) {
    case DownloadResult::ok: return {};
    case DownloadResult::stopped: return "已停止";
    case DownloadResult::badTask: return "无效的下载任务";
    case DownloadResult::cannotCreateFile: return "无法创建文件（错误 " + detail + "）";
    case DownloadResult::connectFailed: return "无法连接（错误 " + detail + "）";
    case DownloadResult::httpError: return "服务器返回 " + detail;
    case DownloadResult::cutShort: return "传输中断";
    case DownloadResult::writeFailed: return "写入文件失败（错误 " + detail + "）";
    case DownloadResult::failedInternally: return "程序内部错误";
  }
  return "失败";
}

DownloadManager::DownloadManager() = default;

DownloadManager::~DownloadManager() { end(0); }

bool DownloadManager::addTask(const DownloadTask& task) {
  if (busy()) return false;
  if (thread_) {
    // The ended thread has at most its return left to run.
    WaitForSingleObject(thread_, 1000);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  auto run = std::make_shared<Run>();
  run->task = task;
  auto* parameter = new std::shared_ptr<Run>(run);
  const HANDLE thread = CreateThread(nullptr, 0, taskThreadMain, parameter, 0, nullptr);
  if (!thread) {
    delete parameter;
    return false;
  }
  current_ = std::move(run);
  thread_ = thread;
  return true;
}

bool DownloadManager::busy() const { return current_ && !current_->finished; }

long long DownloadManager::doneLength() const { return current_ ? current_->done.load() : 0; }

long long DownloadManager::speed() { return current_ ? current_->sinceQuery.exchange(0) : 0; }

Text DownloadManager::localFilePath() const {
  if (!current_) return {};
  std::lock_guard lock(current_->mutex);
  return current_->writingPath;
}

DownloadOutcome DownloadManager::lastOutcome() const {
  if (!current_) return {};
  std::lock_guard lock(current_->mutex);
  return current_->outcome;
}

void DownloadManager::end(DWORD waitMs) {
  if (current_) {
    current_->stopRequested = true;
    std::lock_guard lock(current_->mutex);
    current_->silenced = true;
  }
  if (thread_) {
    WaitForSingleObject(thread_, waitMs);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  current_.reset();
}

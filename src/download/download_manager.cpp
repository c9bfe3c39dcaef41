// One task = one thread with its own WinInet session per attempt. The body goes from
// InternetReadFile into a block buffer of the task's block size and from there with WriteFile into
// the partial file beside the target, which is renamed only when every announced byte has arrived.
// A transient failure is retried after a wait the manager's stop interrupts; a partial file that
// can be continued is kept when the task fails or is stopped, so no byte is fetched twice.
#include "download/download_manager.h"

#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <optional>
#include <vector>

#include "download/file_names.h"
#include "download/http_answer.h"
#include "download/partial_download.h"
#include "text/encoding.h"
#include "text/sent_messages.h"
#include "text/thread_start.h"
#include "text/url.h"
#include "text/unique_handle.h"
#include "web/certificate_errors.h"
#include "web/internet_handle.h"

struct DownloadManager::Run {
  DownloadTask task;                 // copy owned by the run; read only after the start
  std::vector<DWORD> retryDelaysMs;  // read only after the start
  Text answerValidator;              // task thread only: of the answer being read
  Text fileValidator;                // task thread only: of the bytes in the partial file
  long long answerEnd = -1;  // task thread only: where its body ends in the file (-1: unknown)
  KernelHandle stopEvent;    // set by end(): wakes a retry wait and a rate-limit pause
  std::atomic<long long> done{0};
  std::atomic<long long> sinceQuery{0};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> finished{false};  // set after the ended-callback has returned

  // Guards the members below. The callback runs outside it (it may ask the manager anything); end()
  // silences the run under it and then waits for an event already under way.
  mutable std::mutex mutex;
  bool silenced = false;
  DWORD deliveringThread = 0;  // the task thread while a callback runs, else 0
  KernelHandle deliveryIdle;   // set while no callback runs
  std::wstring writingPath;
  std::optional<RetryWait> waiting;
  DownloadOutcome outcome;
};

namespace {

using Run = DownloadManager::Run;

DownloadOutcome failed(DownloadResult result, long long detail, long long bytes = 0) {
  return DownloadOutcome{result, detail, bytes, {}};
}

// How one attempt ended, and what may follow it.
struct Attempt {
  DownloadOutcome outcome;
  bool transient = false;       // worth a retry
  bool startAgain = false;      // the partial file cannot be continued: again from zero
  bool unconfirmedEnd = false;  // an answer without a length ended: maybe whole, maybe cut
  bool piece = false;           // a 206 ended where its Content-Range said, before the file's end
  long long retryAfterSeconds = -1;
};

Attempt permanent(DownloadResult result, long long detail, long long bytes = 0) {
  return Attempt{failed(result, detail, bytes)};
}
Attempt transient(DownloadResult result, long long detail, long long bytes = 0) {
  return Attempt{failed(result, detail, bytes), true};
}

bool isTransientStatus(DWORD status) {
  switch (status) {
    case 408:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504:
      return true;
    default:
      return false;
  }
}

void deliver(Run& run, int event, long long a2, long long a3, long long a4, long long a5) {
  {
    std::lock_guard lock(run.mutex);
    if (run.silenced || !run.task.callback) return;
    run.deliveringThread = GetCurrentThreadId();
    ResetEvent(run.deliveryIdle.get());
  }
  // Cleared however the callback leaves (it may throw).
  const struct Delivered {
    Run& run;
    ~Delivered() {
      std::lock_guard lock(run.mutex);
      run.deliveringThread = 0;
      SetEvent(run.deliveryIdle.get());
    }
  } delivered{run};
  run.task.callback(event, a2, a3, a4, a5);
}

// True when the stop came during the wait.
bool waitOrStop(Run& run, DWORD ms) {
  return WaitForSingleObject(run.stopEvent.get(), ms) == WAIT_OBJECT_0;
}

// Keeps the average rate of this answer at or below the limit by pausing (a stop ends the pause).
void honourRateLimit(Run& run, ULONGLONG startTick, long long bytesOfAnswer) {
  const int limit = run.task.rateLimit;
  if (limit <= 0) return;
  const long long due = bytesOfAnswer * 1000 / limit;
  const long long elapsed = static_cast<long long>(GetTickCount64() - startTick);
  if (elapsed < due) waitOrStop(run, static_cast<DWORD>(due - elapsed));
}

// Reads the body into the partial file. `total` is the file's full length (-1: not announced).
Attempt receiveBody(Run& run, HINTERNET request, PartialDownload& file, long long total) {
  const DWORD blockSize = static_cast<DWORD>(std::clamp(run.task.blockSize, 512, 16 << 20));
  std::vector<char> block(blockSize);
  const ULONGLONG startTick = GetTickCount64();
  long long received = 0;
  const bool watchStall = run.task.stallBytes > 0 && run.task.stallWindowMs > 0;
  ULONGLONG windowStart = startTick;
  long long windowBytes = 0;
  DWORD available = 0;
  for (;;) {
    if (run.stopRequested) return permanent(DownloadResult::stopped, 0, run.done);
    // A read waits until its block is full, so while little has come in this window it asks only
    // for what is there: a server sending a byte now and then is noticed between its bytes. Once
    // the window has seen plenty, whole blocks are read (the question costs half the speed).
    DWORD want = blockSize;
    if (watchStall && windowBytes < 16LL * blockSize) {
      if (available == 0 && !InternetQueryDataAvailable(request, &available, 0, 0))
        return transient(DownloadResult::cutShort, GetLastError(), run.done);
      want = std::clamp<DWORD>(available, 1, blockSize);
    }
    DWORD got = 0;
    if (!InternetReadFile(request, block.data(), want, &got)) {
      return transient(DownloadResult::cutShort, GetLastError(), run.done);
    }
    available -= std::min(available, got);
    if (got == 0) break;
    if (!file.append(block.data(), got))
      return permanent(DownloadResult::writeFailed, GetLastError(), run.done);
    run.done += got;
    run.sinceQuery += got;
    received += got;
    honourRateLimit(run, startTick, received);
    if (watchStall) {
      windowBytes += got;
      if (GetTickCount64() - windowStart >= static_cast<ULONGLONG>(run.task.stallWindowMs)) {
        if (windowBytes < run.task.stallBytes)
          return transient(DownloadResult::cutShort, ERROR_INTERNET_TIMEOUT, run.done);
        windowStart = GetTickCount64();
        windowBytes = 0;
      }
    }
  }
  // A connection closed before the announced end reads as a clean end: only the count tells.
  const long long answerEnd = run.answerEnd >= 0 ? run.answerEnd : total;
  if (answerEnd >= 0 && run.done != answerEnd)
    return transient(DownloadResult::cutShort, 0, run.done);
  if (answerEnd < total) {
    // Servers that hand out a big file in pieces: progress, and the next piece is due.
    Attempt piece = transient(DownloadResult::cutShort, 0, run.done);
    piece.piece = true;
    return piece;
  }
  Attempt end{DownloadOutcome{DownloadResult::ok, 0, run.done, {}}};
  end.unconfirmedEnd = total < 0;
  return end;
}

// Takes the answer's status and headers: where the body goes and the file's full length. Empty
// (with `end` set) when the body is not to be read.
std::optional<long long> acceptAnswer(Run& run, HINTERNET request, PartialDownload& file,
                                      const std::optional<ResumeRecord>& resume, Attempt& end) {
  const DWORD status = statusCode(request);
  if (status == 0) {
    end = transient(DownloadResult::connectFailed, GetLastError());
  } else if (status == 416) {
    // Nothing past the end of a partial file that is already whole (a kill before its rename):
    // it is finished as it stands, no byte fetched again.
    // The same for the end of an answer without a length (resume->total unknown).
    const Text range = headerText(request, HTTP_QUERY_CONTENT_RANGE);
    if (resume && (file.length() == resume->total || resume->total < 0) &&
        (range.empty() || range == "bytes */" + std::to_string(file.length()))) {
      run.fileValidator = resume->validator;
      end = Attempt{DownloadOutcome{DownloadResult::ok, 0, file.length(), {}}};
      return std::nullopt;
    }
    end = permanent(DownloadResult::httpError, status);
    end.startAgain = true;
  } else if (isTransientStatus(status)) {
    end = transient(DownloadResult::httpError, status);
    const auto after = parseRetryAfter(headerText(request, HTTP_QUERY_RETRY_AFTER));
    if (after && *after <= longestRetryAfterSeconds) end.retryAfterSeconds = *after;
  } else if (status == 206 && resume) {
    // Appended only when it continues exactly where the partial file ends, of the same file: a
    // server that ignores If-Range serves a range of whatever version it has now.
    const auto range = parseContentRange(headerText(request, HTTP_QUERY_CONTENT_RANGE));
    const bool byEtag = resume->validator.starts_with('"');
    const Text validator = headerText(request, byEtag ? HTTP_QUERY_ETAG : HTTP_QUERY_LAST_MODIFIED);
    const bool sameVersion = validator.empty() || validator == resume->validator;
    if (range && sameVersion && range->first == file.length() &&
        (range->total == resume->total || resume->total < 0)) {
      run.answerEnd = range->last + 1;
      run.fileValidator = resume->validator;
      return range->total;
    }
    end = permanent(DownloadResult::httpError, status);
    end.startAgain = true;
  } else if (status == 200) {
    // The whole file: the partial file starts again from zero, whatever it held.
    const long long total = contentLength(request);
    run.answerValidator = rangeValidator(headerText(request, HTTP_QUERY_ETAG),
                                         headerText(request, HTTP_QUERY_LAST_MODIFIED));
    ResumeRecord record{run.task.source, run.answerValidator, total};
    if (!file.startAgain(record)) {
      end = permanent(DownloadResult::writeFailed, GetLastError());
    } else {
      run.done = 0;
      run.fileValidator = run.answerValidator;
      return total;
    }
  } else {
    // Any other status (another 2xx, a 3xx WinInet did not follow, a 4xx) is a failure.
    end = permanent(DownloadResult::httpError, status);
  }
  return std::nullopt;
}

// A fresh link of the same video takes over the partial file an earlier link of it left.
std::optional<ResumeRecord> resumeOfFormerSource(const DownloadTask& task, PartialDownload& file) {
  for (const Text& former : task.formerSources) {
    if (file.resumeFor(former) && file.moveToSource(task.source))
      return file.resumeFor(task.source);
  }
  return std::nullopt;
}

// The address the answer came from, after the redirects WinInet followed.
Text finalUrl(HINTERNET request) {
  char url[INTERNET_MAX_URL_LENGTH] = {};
  DWORD size = sizeof url;
  if (!InternetQueryOptionA(request, INTERNET_OPTION_URL, url, &size)) return {};
  return Text(url, strnlen(url, sizeof url));
}

// One request: over HTTP with a range when the partial file can be continued, or past the end of
// an answer without a length (`probe`) to learn whether it was whole.
Attempt attemptOnce(Run& run, PartialDownload& file, const std::optional<ResumeRecord>& probe) {
  const DownloadTask& task = run.task;
  std::optional<ResumeRecord> resume = probe ? probe : file.resumeFor(task.source);
  if (!resume && !probe) resume = resumeOfFormerSource(task, file);
  run.answerValidator.clear();
  run.answerEnd = -1;
  run.done = resume ? file.length() : 0;

  InternetHandle session(InternetOpenA("Qorvandu", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session.get()) return transient(DownloadResult::connectFailed, GetLastError());
  setTimeouts(session.get(), task);

  // Never through the WinInet cache: a video of hundreds of MB would otherwise be written twice.
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH;
  std::optional<InternetHandle> connection;
  std::optional<InternetHandle> request;
  long long total = -1;
  const std::optional<UrlParts> url = splitUrl(task.source);
  if (url) {
    // HTTP goes through its own connection and request handles, so the time-outs are set on the
    // request itself before anything is sent (a session's time-outs alone do not reach every
    // wait of the request under every WinInet).
    connection.emplace(InternetConnectA(session.get(), url->host.c_str(), url->port, nullptr,
                                        nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection->get()) return transient(DownloadResult::connectFailed, GetLastError());
    setTimeouts(connection->get(), task);
    request.emplace(HttpOpenRequestA(connection->get(), "GET", url->object.c_str(), "HTTP/1.1",
                                     nullptr, nullptr,
                                     flags | (url->secure ? INTERNET_FLAG_SECURE : 0), 0));
    if (!request->get()) return transient(DownloadResult::connectFailed, GetLastError());
    setTimeouts(request->get(), task);
    const Text headers = resume ? "Range: bytes=" + std::to_string(file.length()) +
                                      "-\r\nIf-Range: " + resume->validator + "\r\n"
                                : Text();
    if (!HttpSendRequestA(request->get(), headers.empty() ? nullptr : headers.c_str(),
                          static_cast<DWORD>(headers.size()), nullptr, 0)) {
      const DWORD error = GetLastError();
      if (isCertificateError(error)) return permanent(DownloadResult::connectFailed, error);
      return transient(DownloadResult::connectFailed, error);
    }
    // WinInet follows a redirect from https to plain http without a word: its answer is refused.
    if (url->secure && !isSecureAddress(finalUrl(request->get())))
      return permanent(DownloadResult::connectFailed, ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
    Attempt end;
    const std::optional<long long> accepted = acceptAnswer(run, request->get(), file, resume, end);
    if (!accepted) return end;
    total = *accepted;
  } else {
    // Other schemes (FTP, ...) as WinInet opens them, always from the start.
    request.emplace(InternetOpenUrlA(session.get(), task.source.c_str(), nullptr, 0, flags, 0));
    if (!request->get()) return transient(DownloadResult::connectFailed, GetLastError());
    if (!file.startAgain(std::nullopt))
      return permanent(DownloadResult::writeFailed, GetLastError());
    run.done = 0;
  }
  if (run.stopRequested) return permanent(DownloadResult::stopped, 0, run.done);
  if (total >= 0) deliver(run, downloadEvent::totalKnown, 0, total, 0, 0);
  return receiveBody(run, request->get(), file, total);
}

void setWaiting(Run& run, std::optional<RetryWait> wait) {
  std::lock_guard lock(run.mutex);
  run.waiting = std::move(wait);
}

DownloadOutcome transfer(Run& run) {
  const DownloadTask& task = run.task;
  const std::wstring& local = task.localFile.wide();
  if ((task.kind & 0xFF00) != downloadKind || task.source.empty() || local.empty()) {
    return failed(DownloadResult::badTask, 0);
  }
  // The first name no finished file has and no other source's partial file (titles that clean to
  // one name); its partial file, when there is one, is continued.
  const auto taken = [&task](const std::wstring& candidate) {
    if (!heldForAnotherSource(candidate, task.source)) return false;
    for (const Text& former : task.formerSources) {
      if (!heldForAnotherSource(candidate, former)) return false;
    }
    return true;
  };
  const std::wstring target =
      task.replaceFinished && !taken(local) ? local : freeFilePath(local, taken);
  if (target.empty()) return failed(DownloadResult::cannotCreateFile, ERROR_FILE_EXISTS);
  PartialDownload file(target, task.replaceFinished && target == local);
  if (!file.valid()) return failed(DownloadResult::cannotCreateFile, GetLastError());
  {
    std::lock_guard lock(run.mutex);
    run.writingPath = file.partialPath();
  }

  std::size_t retries = 0;
  int startsAgain = 0;
  // A chunked answer cut part-way reads as a clean end under WinInet: the end of an answer without
  // a length is confirmed by asking for what lies past it (a 416 says there is nothing).
  std::optional<ResumeRecord> probe;
  for (;;) {
    const long long before = file.length();
    Attempt attempt = attemptOnce(run, file, probe);
    // The retries count failures in a row: an attempt that added bytes was progress.
    if (file.length() > before) retries = 0;
    if (attempt.piece) continue;
    if (attempt.outcome.result == DownloadResult::ok) {
      if (!attempt.unconfirmedEnd || probe || run.answerValidator.empty()) break;
      probe = ResumeRecord{task.source, run.answerValidator, -1};
      continue;
    }
    if (run.stopRequested) return failed(DownloadResult::stopped, 0, run.done);
    // A partial file the site will not continue is dropped and fetched again from zero, at once
    // (twice at most, so a site that keeps refusing ends the task).
    if (attempt.startAgain && startsAgain < 2) {
      ++startsAgain;
      if (!file.startAgain(std::nullopt))
        return failed(DownloadResult::writeFailed, GetLastError(), 0);
      continue;
    }
    // What came stays, whatever happens during the wait.
    file.secure();
    if (!attempt.transient || retries >= run.retryDelaysMs.size()) return attempt.outcome;
    const DWORD delay = attempt.retryAfterSeconds >= 0
                            ? static_cast<DWORD>(attempt.retryAfterSeconds * 1000)
                            : run.retryDelaysMs[retries];
    ++retries;
    setWaiting(run,
               RetryWait{static_cast<int>(retries), GetTickCount64() + delay, attempt.outcome});
    const bool stopped = waitOrStop(run, delay);
    setWaiting(run, std::nullopt);
    if (stopped) return failed(DownloadResult::stopped, 0, run.done);
  }

  // A kill between the last byte and the rename leaves a record that vouches for every byte.
  file.secure();
  std::wstring finalPath = file.complete();
  if (finalPath.empty()) return failed(DownloadResult::writeFailed, GetLastError(), run.done);
  {
    std::lock_guard lock(run.mutex);
    run.writingPath = finalPath;
  }
  DownloadOutcome done{DownloadResult::ok, 0, run.done, wideToGbk(finalPath), finalPath};
  done.validator = run.fileValidator;
  return done;
}

// The task's end: its outcome kept and announced; only then may the next task be added.
void endTask(Run& run, const DownloadOutcome& outcome) {
  {
    std::lock_guard lock(run.mutex);
    run.outcome = outcome;
  }
  try {
    deliver(run, downloadEvent::ended, static_cast<long long>(outcome.result), outcome.detail,
            outcome.bytes, 0);
  } catch (...) {
    // The task has ended all the same.
  }
  run.finished = true;
}

void runTask(Run& run) { endTask(run, transfer(run)); }

// Out of memory, or a callback that threw: the task fails (a partial file that can be continued
// is kept) and the queue goes on.
void taskFailed(Run& run) {
  if (!run.finished) endTask(run, failed(DownloadResult::failedInternally, 0, run.done));
}

}  // namespace

Text downloadResultText(const DownloadOutcome& outcome) {
  const Text detail = std::to_string(outcome.detail);
  switch (outcome.result) {
    case DownloadResult::ok:
      return {};
    case DownloadResult::stopped:
      return "已停止";
    case DownloadResult::badTask:
      return "无效的下载任务";
    case DownloadResult::cannotCreateFile:
      if (outcome.detail == ERROR_SHARING_VIOLATION || outcome.detail == ERROR_LOCK_VIOLATION)
        return "文件正被占用";
      return "无法创建文件（错误 " + detail + "）";
    case DownloadResult::connectFailed:
      if (isCertificateError(static_cast<unsigned long>(outcome.detail))) return "证书无效";
      if (outcome.detail == ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR)
        return "已拒绝从 https 转到 http 的跳转";
      return "无法连接（错误 " + detail + "）";
    case DownloadResult::httpError:
      return "服务器返回 " + detail;
    case DownloadResult::cutShort:
      return "传输中断";
    case DownloadResult::writeFailed:
      return "写入文件失败（错误 " + detail + "）";
    case DownloadResult::failedInternally:
      return "程序内部错误";
  }
  return "失败";
}

DownloadManager::DownloadManager() = default;

DownloadManager::~DownloadManager() { end(0); }

bool DownloadManager::addTask(const DownloadTask& task) {
  if (busy()) return false;
  if (thread_) {
    // The ended thread has at most its return left to run.
    WaitForSingleObject(thread_.get(), 1000);
    thread_.reset();
  }
  auto run = std::make_shared<Run>();
  run->task = task;
  run->retryDelaysMs = retryDelaysMs_;
  run->stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  run->deliveryIdle.reset(CreateEventA(nullptr, TRUE, TRUE, nullptr));
  if (!run->stopEvent || !run->deliveryIdle) return false;
  // The thread holds its own reference: the run outlives an end() that gave up waiting.
  KernelHandle thread = startSharedThread<runTask, taskFailed>(ThreadRole::download, run);
  if (!thread) return false;
  current_ = std::move(run);
  thread_ = std::move(thread);
  return true;
}

bool DownloadManager::busy() const { return current_ && !current_->finished; }

long long DownloadManager::doneLength() const { return current_ ? current_->done.load() : 0; }

long long DownloadManager::speed() { return current_ ? current_->sinceQuery.exchange(0) : 0; }

Text DownloadManager::localFilePath() const { return localFileName().gbk(); }

LocalFileName DownloadManager::localFileName() const {
  if (!current_) return {};
  std::lock_guard lock(current_->mutex);
  return current_->writingPath;
}

DownloadOutcome DownloadManager::lastOutcome() const {
  if (!current_) return {};
  std::lock_guard lock(current_->mutex);
  return current_->outcome;
}

std::optional<RetryWait> DownloadManager::retryWait() const {
  if (!current_) return std::nullopt;
  std::lock_guard lock(current_->mutex);
  return current_->waiting;
}

void DownloadManager::setRetryDelays(std::vector<DWORD> delaysMs) {
  retryDelaysMs_ = std::move(delaysMs);
}

void DownloadManager::end(DWORD waitMs) {
  if (current_) {
    current_->stopRequested = true;
    SetEvent(current_->stopEvent.get());
    bool underWay = false;
    {
      std::lock_guard lock(current_->mutex);
      current_->silenced = true;
      underWay =
          current_->deliveringThread != 0 && current_->deliveringThread != GetCurrentThreadId();
    }
    // An event already under way is let finish, however long it takes, so none runs after this
    // returns; its callback may be sending to this very thread meanwhile.
    if (underWay) waitForObjectDelivering(current_->deliveryIdle.get(), INFINITE);
  }
  if (thread_) {
    WaitForSingleObject(thread_.get(), waitMs);
    thread_.reset();
  }
  current_.reset();
}

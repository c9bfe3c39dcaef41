// The page fetch. WinInet can block in a single call (connect, send, the wait for the answer) for
// as long as its time-outs allow, so the request runs on a thread of its own while the calling
// thread keeps processing its messages: the caller's windows answer all the time, not only
// between reads.
#include <atomic>
#include <memory>
#include <optional>

#include "text/encoding.h"
#include "text/thread_start.h"
#include "web/http_request.h"
#include "web/process_window.h"
#include "web/request_plan.h"
#include "web/thread_wait.h"
#include "web/url_rules.h"
#include "web/wire.h"

namespace {

// One fetch, shared by the caller and its thread: whichever is done last frees it. A caller that
// stops waiting marks it abandoned and never reads it again; the thread then stops reading.
struct PageFetch {
  RequestPlan plan;
  unsigned long limitMs = pageFetchLimitMs;  // also WinInet's time-outs: no single call outlasts it
  WireResult wire;  // written by the thread, read by the caller once it has ended or answered
  std::atomic<bool> abandoned{false};
  // When a complete answer was read (GetTickCount64; 0: none): stored after `wire` is written.
  std::atomic<unsigned long long> answeredAt{0};
};

std::atomic<unsigned long> limitForTest{0};

void fetchPage(PageFetch& fetch) {
  fetch.wire = sendPlannedRequest(
      fetch.plan, {1024, fetch.limitMs, [&fetch] { return fetch.abandoned.load(); }});
  if (fetch.wire.complete) fetch.answeredAt = GetTickCount64();
}

void fetchFailed(PageFetch& fetch) { fetch.wire = WireResult{}; }  // no page, the program goes on

// The request's result, or nothing when the thread could not be started, the limit passed or a
// quit request ended the wait.
std::optional<WireResult> sendWhilePumping(RequestPlan plan) {
  auto fetch = std::make_shared<PageFetch>();
  fetch->plan = std::move(plan);
  if (const unsigned long limit = limitForTest.load()) fetch->limitMs = limit;
  // Noted before the thread starts: its answer is never stamped earlier than this.
  const ULONGLONG startedAt = GetTickCount64();
  const KernelHandle thread =
      startSharedThread<fetchPage, fetchFailed>(ThreadRole::pageFetch, fetch);
  if (!thread) return std::nullopt;
  // Sent messages too: other threads waiting on this window are answered as well.
  // What counts is when the answer came, not when the caller looked: a box opened by a timer inside
  // the wait may keep it away past the limit.
  const ThreadWaitEnd end = waitForThreadPumping(thread.get(), fetch->limitMs, QS_ALLINPUT);
  const ULONGLONG answeredAt = fetch->answeredAt;
  const bool answeredInTime = answeredAt != 0 && answeredAt - startedAt < fetch->limitMs;
  if (end == ThreadWaitEnd::quit || (end == ThreadWaitEnd::timedOut && !answeredInTime)) {
    fetch->abandoned = true;  // the thread stops reading at its next read
    return std::nullopt;
  }
  return std::move(fetch->wire);
}

}  // namespace

void setPageFetchLimitForTest(unsigned long limitMs) { limitForTest = limitMs; }

ByteSet decodeResponse(std::string_view body, int type) {
  switch (type) {
    case 1:
      return utf8ToGbk(body);
    case 2:
      return big5ToGbkSimplified(body);
    default:
      return ByteSet(body);
  }
}

ByteSet fetchPage(Text& url, int method, std::string_view proxy, Text* headers,
                  std::string_view body, std::string_view cookies, int decoding,
                  Text* rawHeadersOut) {
  url = Text(trimBlanks(url));
  addHttpScheme(url);
  if (method != 0 && method != 1) {
    ownedMessageBox("【页面获取】命令的第二个【访问方式】参数有误,请返回修改");
    return {};
  }
  RequestPlan plan =
      planPageRequest(url, method == 1, proxy, headers ? *headers : Text(), body, cookies);
  if (headers) *headers = plan.headers;
  const Text host = plan.host;
  const std::optional<WireResult> wire = sendWhilePumping(std::move(plan));
  // A page cut before its length is no page: a cut list would say it is done with fewer MVs.
  if (!wire || !wire->opened || wire->tooLarge || !wire->complete) return {};
  storeResponseCookies(wire->headerText, host);
  if (rawHeadersOut) *rawHeadersOut = wire->headerText;
  return decodeResponse(wire->body, decoding);
}

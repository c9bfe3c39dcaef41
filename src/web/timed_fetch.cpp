// The timed request runner. The block travels in a reference-counted in-memory file: the caller
// and the request thread each hold a reference, so whichever finishes last frees it. A late thread
// is never killed (that could leave the heap or WinInet locked); it is marked abandoned, stops
// reading, and WinInet's own time-outs (set to the caller's limit) end any call it is blocked in.
//
// What counts is when the answer came, not when the caller looked: the thread stamps a complete
// answer with the time it was read, so an answer that came in time is the answer even when the
// caller was kept away past the limit (a modal box opened by a timer while it waited). A result
// that is not a complete answer (a failure, or what WinInet's time-outs left at the limit) counts
// only when the caller saw the thread end within the limit.
#include "web/timed_fetch.h"

#include <windows.h>

#include <algorithm>

#include "text/thread_start.h"
#include "web/fetch_request.h"
#include "web/http_request.h"
#include "web/thread_wait.h"
#include "web/url_rules.h"

namespace {

constexpr DWORD defaultTimeoutMs = 60000;

}  // namespace

ByteSet timedFetch(Text& url, const TimedFetchOptions& options) {
  const auto& [method, proxy, headers, body, cookies, timeoutSeconds, rawHeadersOut, decoding,
               cookiesOut, followRedirects, undecodedBodyOut] = options;
  if (trimBlanks(url).empty()) return {};
  addHttpScheme(url);

  constexpr int longestSeconds = 0x7FFFFFFF / 1000;
  const DWORD timeoutMs = timeoutSeconds && *timeoutSeconds > 0
                              ? static_cast<DWORD>(std::min(*timeoutSeconds, longestSeconds)) * 1000
                              : defaultTimeoutMs;
  const FetchRequest request{url,
                             method == 1 ? "POST" : "GET",
                             ByteSet(proxy),
                             ByteSet(headers),
                             ByteSet(body),
                             ByteSet(cookies),
                             ByteSet(followRedirects ? followRedirectsWord : keepRedirectsWord)};
  MemoryFileHandle file = createMemoryFile();
  if (!file || !writeFetchRequest(*file, request)) return {};

  // Noted before the thread starts: its answer is never stamped earlier than this.
  const ULONGLONG startedAt = GetTickCount64();
  const KernelHandle thread = startSharedThread<runRequestThread, requestThreadFailed>(
      ThreadRole::request, std::make_shared<RequestThreadStart>(file, timeoutMs));
  if (!thread) return {};

  // The mask the runner has always woken on (QS_ALLEVENTS, 0x4BF).
  const ThreadWaitEnd end = waitForThreadPumping(thread.get(), timeoutMs, QS_ALLEVENTS);
  const ULONGLONG answeredAt = file->answeredAt();
  const bool answeredInTime = answeredAt != 0 && answeredAt - startedAt < timeoutMs;
  if (end == ThreadWaitEnd::quit || (end == ThreadWaitEnd::timedOut && !answeredInTime)) {
    file->abandon();  // the thread keeps its own reference and ends on its own
    return end == ThreadWaitEnd::timedOut ? ByteSet(timeOutMessage) : ByteSet();
  }

  const auto slots = readFetchRequest(*file);
  if (!slots || slots->empty()) return {};
  if (slots->size() != fetchSlot::count) return (*slots)[fetchSlot::body];
  if (rawHeadersOut) *rawHeadersOut = (*slots)[fetchSlot::responseHeaders];
  if (cookiesOut) *cookiesOut = (*slots)[fetchSlot::collectedCookies];
  if (undecodedBodyOut) *undecodedBodyOut = (*slots)[fetchSlot::body];
  return decodeResponse((*slots)[fetchSlot::body], decoding);
}

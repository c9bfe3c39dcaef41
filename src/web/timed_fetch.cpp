// The timed request runner. The block travels in a reference-counted in-memory file: the caller
// and the request thread each hold a reference, so whichever finishes last frees it. A late thread
// is never killed (that could leave the heap or WinInet locked); it is marked abandoned, stops
// reading, and WinInet's own time-outs (set to the caller's limit) end any call it is blocked in.
#include "web/timed_fetch.h"

#include <windows.h>

#include <algorithm>

#include "text/unique_handle.h"
#include "web/fetch_request.h"
#include "web/http_request.h"
#include "web/thread_wait.h"
#include "web/url_rules.h"

namespace {

constexpr DWORD defaultTimeoutMs = 60000;

}  // namespace

ByteSet timedFetch(Text& url, int method, std::string_view proxy, std::string_view headers,
                   std::string_view body, std::string_view cookies, std::optional<int> timeoutSeconds,
                   Text* rawHeadersOut, int decoding, Text* cookiesOut, bool followRedirects) {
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

  auto* start = new RequestThreadStart(file, timeoutMs);
  KernelHandle thread(CreateThread(nullptr, 0, requestThreadMain, start, 0, nullptr));
  if (!thread.get()) {
    delete start;
    return {};
  }

  // The mask the runner has always woken on (QS_ALLEVENTS, 0x4BF).
  const ThreadWaitEnd end = waitForThreadPumping(thread.get(), timeoutMs, QS_ALLEVENTS);
  if (end != ThreadWaitEnd::finished) {
    file->abandon();  // the thread keeps its own reference and ends on its own
    return end == ThreadWaitEnd::timedOut ? ByteSet(timeOutMessage) : ByteSet();
  }

  const auto slots = readFetchRequest(*file);
  if (!slots || slots->empty()) return {};
  if (slots->size() != fetchSlot::count) return (*slots)[fetchSlot::body];
  if (rawHeadersOut) *rawHeadersOut = (*slots)[fetchSlot::responseHeaders];
  if (cookiesOut) *cookiesOut = (*slots)[fetchSlot::collectedCookies];
  return decodeResponse((*slots)[fetchSlot::body], decoding);
}

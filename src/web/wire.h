// Sending a planned request through WinInet and reading its answer; storing response cookies.
// Shared by the request thread's routine and the page fetch.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "text/types.h"
#include "web/request_plan.h"

// The most a page or video-info answer may hold. Past it the request fails: a page is never near
// this size, and a direct video link or an endless answer must not fill the memory. (Videos are
// streamed to disk by the download manager, which has no such limit.)
inline constexpr std::size_t answerLimitBytes = 16 * 1024 * 1024;

struct ReadOptions {
  unsigned long chunkBytes = 2048;      // the most one read asks for
  unsigned long wireTimeoutMs = 60000;  // WinInet connect, send and receive time-outs
  std::function<bool()>
      stopReading;  // when it says true, reading ends early (checked between reads)
};

struct WireResult {
  bool opened = false;    // session, connection and request handles were all opened
  bool complete = false;  // an answer came and its body was read to its end (its whole length)
  bool tooLarge = false;  // the answer was larger than answerLimitBytes: a failed request
  ByteSet body;     // what the reads returned until the first read of 0 bytes; empty when too large
  Text headerText;  // the raw response header lines, whole; empty when there was no answer
};

// Opens a session, a connection and a request, sends, reads the body (up to answerLimitBytes) and
// the raw headers, and closes the three handles (request, connection, session). Never shows
// anything.
[[nodiscard]] WireResult sendPlannedRequest(const RequestPlan& plan, const ReadOptions& options);

// Hands every "Set-Cookie" line of the header text to the WinInet cookie store for
// "http://" + host, and returns the collected cookie text: per line the part before its first ";"
// and a ";" ("name=value;" entries, a line without ";" giving ";" alone).
Text storeResponseCookies(std::string_view headerText, std::string_view host);

// The status code on the first line of a raw response header text ("HTTP/1.1 404 Not Found" ->
// 404); 0 when there is none (no answer came).
[[nodiscard]] int responseStatus(std::string_view headerText);

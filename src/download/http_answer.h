// What the download manager reads of an HTTP exchange through WinInet: the parts of a source
// address, the time-outs of a handle, and the status and headers of an answer.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string_view>

#include "download/download_task.h"

struct UrlParts {
  Text host;
  INTERNET_PORT port = 0;
  Text object;  // path and query
  bool secure = false;
};

// The parts of an http or https address; empty for other schemes or a malformed address.
[[nodiscard]] std::optional<UrlParts> splitUrl(const Text& url);

// The task's connect, send and receive time-outs on a WinInet handle (values <= 0 are left).
void setTimeouts(HINTERNET handle, const DownloadTask& task);

// The status code of an answer; 0 when there is none.
[[nodiscard]] DWORD statusCode(HINTERNET request);
// Content-Length as a 64-bit number; -1 when absent or not a number.
[[nodiscard]] long long contentLength(HINTERNET request);
// The text of a header (HTTP_QUERY_ETAG, ...), trimmed; empty when absent.
[[nodiscard]] Text headerText(HINTERNET request, DWORD query);

// The validator a resume may send in If-Range: a strong ETag as given, else the Last-Modified
// date; empty when the answer has neither (a weak ETag cannot validate a range).
[[nodiscard]] Text rangeValidator(std::string_view etag, std::string_view lastModified);

struct ContentRange {
  long long first = 0;
  long long last = 0;
  long long total = 0;
};
// "bytes FIRST-LAST/TOTAL"; empty for any other form (an unknown total "*" included).
[[nodiscard]] std::optional<ContentRange> parseContentRange(std::string_view text);

// Seconds of a Retry-After given as a number of seconds; empty for a date or anything else.
[[nodiscard]] std::optional<long long> parseRetryAfter(std::string_view text);

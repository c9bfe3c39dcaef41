// A minimal WinInet GET for the demo site's tests: status, raw headers and body of one request on
// its own session, with an optional Host header and more header lines, a body cap and time-outs.
#pragma once

#include <cstddef>
#include <string>

namespace demotest {

struct HttpResult {
  bool answered = false;    // a response head arrived
  unsigned long error = 0;  // GetLastError of the failed step, when not answered
  int status = 0;
  std::string headers;  // raw response headers, CR LF separated
  std::string body;
  bool readFailed = false;  // a read reported an error (as opposed to the end of the body)
  unsigned long long elapsedMs = 0;

  // Value of the first header with this name (case-insensitive), or empty.
  std::string header(const std::string& name) const;
};

// `extraHeaders`: more request header lines, each ending in CR LF (a Range, an If-Range).
HttpResult httpGet(const std::string& url, const std::string& hostHeader = {},
                   std::size_t maxBody = ~std::size_t(0), unsigned long timeoutMs = 10000,
                   const std::string& extraHeaders = {});

// UTF-8 to code page 936, as the tool converts pages.
std::string utf8ToGbkForTest(const std::string& utf8);

}  // namespace demotest

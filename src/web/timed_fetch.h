// One HTTP request with a time limit, run on its own request thread while the calling thread keeps
// processing its messages.
#pragma once

#include <optional>
#include <string_view>

#include "text/types.h"

// The body a call returns when its time limit passed first.
inline constexpr std::string_view timeOutMessage =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些"
    "。";

// What a timed request asks for besides its URL, and where its extra results go; the defaults are
// what every call of the program uses (GET, direct, 60 s, raw bytes, redirects followed).
struct TimedFetchOptions {
  int method = 0;  // 1: POST, anything else GET
  std::string_view proxy;
  std::string_view headers;           // extra header lines, each ending in CR LF
  std::string_view body;              // the POST body
  std::string_view cookies;           // cookie text to send
  std::optional<int> timeoutSeconds;  // absent or not positive: 60
  Text* rawHeadersOut = nullptr;      // the raw response header text
  int decoding = 0;                   // 1 converts a UTF-8 body, 2 a Big5 body, into code page 936
  Text* cookiesOut = nullptr;         // the collected cookie text of the answer
  bool followRedirects = true;
  ByteSet* undecodedBodyOut = nullptr;  // the body as it came, before the decoding
};

// Runs the request on a new request thread and waits for it, sleeping until the thread ends,
// input arrives or the time limit passes; the calling thread's messages are processed after every
// wake-up (re-entrant calls are possible). `url` gets "http://" in front unless it has a scheme.
// Result: the body; the time-out message (undecoded, out fields untouched) when the limit passed;
// empty when the URL is blank or a quit request came during the wait (the program is ending). A
// request thread that is not waited for any more is left to finish on its own: WinInet's time-outs
// end it, and it writes only into its own reference of the exchange file.
[[nodiscard]] ByteSet timedFetch(Text& url, const TimedFetchOptions& options = {});

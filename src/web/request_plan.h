// What one HTTP request sends, decided before any WinInet handle is opened: agent, proxy, port,
// request flags, the full header text and the body. Kept apart from the wire code so that the
// choices (HTTPS port and flags among them) can be checked without a server.
#pragma once

#include <string_view>

#include "text/types.h"
#include "web/fetch_request.h"

struct RequestPlan {
  Text url;
  bool secure = false;  // the address starts with "https://" (any case)
  Text agent;           // given to the session
  Text proxy;           // the session's proxy list ("http=" + address); empty: direct
  Text host;
  int port = 80;
  Text object;  // path with query
  Text verb;
  unsigned long flags = 0;  // HttpOpenRequest flags (INTERNET_FLAG_...)
  Text headers;             // the caller's header text with the defaults appended
  ByteSet body;             // sent after the headers
  bool sends = true;        // false for a verb other than "GET" and "POST": nothing is sent
};

// The user agent a request block gets when its header text names none.
inline constexpr std::string_view defaultAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; "
    ".NET CLR 3.5.21022)";
// The user agent of every page fetch.
inline constexpr std::string_view pageAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// The default Accept line's value.
inline constexpr std::string_view defaultAccept =
    "image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";

// The request a FetchRequest block (input slots) asks for.
[[nodiscard]] RequestPlan planRequest(const FetchRequest& request);

// The request of a page fetch. `url` is already trimmed and has its scheme; `post`
// selects POST over GET.
[[nodiscard]] RequestPlan planPageRequest(std::string_view url, bool post, std::string_view proxy,
                                          std::string_view headers, std::string_view body,
                                          std::string_view cookies);

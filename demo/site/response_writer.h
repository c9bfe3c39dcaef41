// Writing one response onto a connection: the head, then the body in chunks produced on demand
// (so a media stream of hundreds of MB never sits in memory), paced to a bandwidth limit and cut
// short after a given number of body bytes when a fault asks for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_server.h"

namespace demosite {

struct ResponseBody {
  unsigned long long size = 0;
  // Writes body bytes [offset, offset + length) into `out`.
  std::function<void(unsigned long long offset, char* out, std::size_t length)> fill;
};
ResponseBody textBody(std::string text);

struct SendPlan {
  unsigned long long bytesPerSecond = 0;         // 0: as fast as the connection takes them
  std::optional<unsigned long long> closeAfter;  // close after this many body bytes
  bool headOnly = false;                         // a HEAD request: no body
};

struct SendResult {
  unsigned long long bodyBytes = 0;
  bool completed = false;  // head and the whole body went out
};

// Sends the status line, `headerLines`, Content-Length: body.size and the body.
SendResult sendResponse(HttpConnection& connection, int status, std::string_view reason,
                        const std::vector<std::string>& headerLines, const ResponseBody& body,
                        const SendPlan& plan);

}  // namespace demosite

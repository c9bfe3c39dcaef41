// A loopback HTTP server that answers each path from a script set by the test: status, header
// lines, a body in one piece or in slow parts, a connection cut in the middle of the body, or no
// answer at all. Every request is recorded exactly as it arrived.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_server.h"

namespace testsupport {

struct ScriptedAnswer {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::string> headerLines;  // sent in this order; Content-Length is added unless given
  std::string body;
  int delayMs = 0;                     // before the status line
  std::vector<std::string> slowParts;  // sent after `body`, each after `partDelayMs`
  int partDelayMs = 0;
  bool cutAfterBody = false;       // close after the parts although Content-Length promised more
  std::size_t promisedLength = 0;  // the Content-Length announced when cutting (0: body + parts)
  bool neverAnswer = false;        // keep the connection open and silent until the client goes
};

class ScriptedServer {
 public:
  ScriptedServer();  // starts on a free loopback port
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // The answer for a path (without query); unknown paths get 404.
  void answer(const std::string& path, ScriptedAnswer answer);
  // "http://127.0.0.1:<port>" followed by the path.
  std::string url(std::string_view pathAndQuery = "/") const;
  // "127.0.0.1:<port>" followed by the path (no scheme).
  std::string bareUrl(std::string_view pathAndQuery = "/") const;
  unsigned short port() const { return server_.port(); }

  std::vector<HttpRequest> requests() const { return server_.requests(); }
  HttpServer& server() { return server_; }

 private:
  void serve(const HttpRequest& request, HttpConnection& connection);

  mutable std::mutex mutex_;
  std::map<std::string, ScriptedAnswer> answers_;
  HttpServer server_;  // last: stopped (and its threads joined) before the script goes away
};

}  // namespace testsupport

// A small real HTTP/1.1 server on loopback (Winsock), for the tests of the web code and as the
// core of the demo site. One thread per connection; every request is recorded exactly as it
// arrived; a handler answers each request by writing raw bytes, so it can also answer slowly, cut
// the connection or never answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct HttpRequest {
  std::string requestLine;               // e.g. "GET /a?b=1 HTTP/1.1"
  std::string method;                    // "GET"
  std::string target;                    // "/a?b=1" (as sent; may be an absolute URL via a proxy)
  std::vector<std::string> headerLines;  // raw header lines in order, without CR LF
  std::string body;                      // by Content-Length
  unsigned long long receivedAtMs = 0;   // GetTickCount64 when the request was complete

  // Value of the first header with this name (case-insensitive), trimmed; empty when absent.
  std::string header(std::string_view name) const;
  // Path part of the target (without the query).
  std::string path() const;
  // Value of a query parameter, empty when absent.
  std::string query(std::string_view name) const;
};

// The handler's side of one connection.
class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // Sends raw bytes; false when the peer has gone or the server is stopping.
  virtual bool send(std::string_view bytes) = 0;
  // Closes the connection at once (after the bytes sent so far).
  virtual void close() = 0;
  // True once the server is stopping: long handlers (slow bodies, "never answer") return then.
  virtual bool stopping() const = 0;
  // Sleeps up to `ms`, returning early (false) when the server stops.
  virtual bool pause(int ms) = 0;
  // True once the client has closed its side (or the connection was closed here): a handler that
  // never answers can end early when the client gave up.
  virtual bool peerClosed() { return false; }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpConnection&)>;

class HttpServer {
 public:
  explicit HttpServer(HttpHandler handler);
  ~HttpServer();  // stops and joins every thread
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on the address and port (0: a free port) and starts accepting. False on failure.
  bool start(unsigned short port = 0, const char* address = "127.0.0.1");
  void stop();
  unsigned short port() const;

  // Every request received so far, in order of arrival (thread-safe copy).
  std::vector<HttpRequest> requests() const;
  void clearRequests();
  // Largest number of handlers that ran at the same time.
  int peakConcurrentHandlers() const;
  // Number of connections accepted so far (several requests may share one connection).
  int connectionsAccepted() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// A complete response: status line, the given header lines, Content-Length (unless a header line
// already gives it), an empty line and the body.
std::string httpResponse(int status, std::string_view reason,
                         const std::vector<std::string>& headerLines, std::string_view body);

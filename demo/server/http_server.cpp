// The loopback HTTP/1.1 server: an accept thread, one thread per connection, keep-alive, and a
// request log. Connections are non-blocking and waited on with select() in short slices so that
// stop() ends every thread promptly; stop() also shuts the live sockets down.

// winsock2.h must come before windows.h, which would otherwise bring in the old Winsock API.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include "http_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr int kSliceMs = 50;  // how long a blocked socket wait runs before it looks at `stopping`

// The length check lets the loop index both views with one counter. tolower is undefined for
// negative values, hence the casts to unsigned char.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Only moves the ends of the view, so the result points into the caller's string and lives no
// longer than it. An all-blank input ends up empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Name and value of a raw header line ("Name: value"); false when it has no colon.
bool splitHeader(std::string_view line, std::string_view& name, std::string_view& value) {
  // The first colon splits the line, so "Host: localhost:8080" gives "Host" and "localhost:8080".
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  name = trim(line.substr(0, colon));
  value = trim(line.substr(colon + 1));
  return true;
}

// True when the socket has data (or end of stream / error) within `ms`.
bool readable(SOCKET s, int ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  // timeval wants seconds and microseconds: 50 ms becomes 0 s and 50000 us, 1500 ms becomes 1 s
  // and 500000 us.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  // Only a timeout gives 0. SOCKET_ERROR counts as readable too, so the accept() or recv() that
  // follows reports the failure.
  return select(0, &set, nullptr, nullptr, &tv) != 0;
}

// True when the socket can take more bytes (or has failed) within `ms`.
bool writable(SOCKET s, int ms) {
  fd_set set, failed;
  FD_ZERO(&set);
  FD_SET(s, &set);
  FD_ZERO(&failed);
  FD_SET(s, &failed);
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  return select(0, nullptr, &set, &failed, &tv) != 0;
}

// The last call on a non-blocking socket would have had to wait.
bool wouldWait() { return WSAGetLastError() == WSAEWOULDBLOCK; }

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
  for (const std::string& line : headerLines) {
    std::string_view n, v;
    // The first matching line wins; lines without a colon are passed over.
    if (splitHeader(line, n, v) && equalsIgnoreCase(n, name)) return std::string(v);
  }
  return {};
}

std::string HttpRequest::path() const {
  const size_t q = target.find('?');
  // Without a '?', q is npos and substr returns the whole target.
  return target.substr(0, q);
}

std::string HttpRequest::query(std::string_view name) const {
  const size_t q = target.find('?');
  if (q == std::string::npos) return {};
  std::string_view rest = std::string_view(target).substr(q + 1);
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  // Walks the pairs between '&' signs. For "a=1&b=2" and name "b", the first pass drops "a=1&" and
  // the second returns "2". Names compare case-sensitively and values come back as sent, without
  // percent-decoding.
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return {};
}

std::string httpResponse(int status, std::string_view reason,
                         const std::vector<std::string>& headerLines, std::string_view body) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  bool hasLength = false;
  for (const std::string& line : headerLines) {
    std::string_view n, v;
    // Transfer-Encoding also counts as giving the length, since a chunked body must not carry a
    // Content-Length as well.
    if (splitHeader(line, n, v) &&
        (equalsIgnoreCase(n, "Content-Length") || equalsIgnoreCase(n, "Transfer-Encoding")))
      hasLength = true;
    out += line;
    out += "\r\n";
  }
  if (!hasLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "\r\n";
  out += body;
  return out;
}

// Shared by the accept thread, the connection threads and the callers of HttpServer. Handler,
// listener and port are set before the accept thread starts.
struct HttpServer::State {
  HttpHandler handler;
  SOCKET listener = INVALID_SOCKET;
  unsigned short port = 0;
  bool winsockStarted = false;
  // Atomic because the wait loops poll it without the mutex; stop() still sets it under the mutex,
  // which pause() and acceptLoop() rely on.
  std::atomic<bool> stopping{false};
  std::thread acceptThread;

  std::mutex mutex;  // guards everything below
  std::condition_variable wake;
  std::vector<HttpRequest> log;
  // The sockets stop() may shut down. A connection thread removes its own before closing it, so
  // the set holds no closed handle.
  std::set<SOCKET> liveSockets;
  std::list<std::thread> connectionThreads;
  // A thread cannot join itself, so it leaves its id here for the accept thread to join it later.
  std::vector<std::thread::id> finishedThreads;
  int runningHandlers = 0;
  int peakHandlers = 0;
  int accepted = 0;

  class Connection;
  void acceptLoop();
  void serveConnection(SOCKET s);
  bool receiveMore(SOCKET s, std::string& buffer);
  bool readRequest(SOCKET s, std::string& buffer, HttpRequest& request);
  void reapFinished();
};

// Lives on the stack of serveConnection() for as long as the connection and does not own the
// socket. closed_ is a plain bool, so one thread at a time may use the object.
class HttpServer::State::Connection final : public HttpConnection {
 public:
  Connection(State& state, SOCKET s) : state_(state), socket_(s) {}
  bool send(std::string_view bytes) override;
  void close() override;
  bool stopping() const override;
  bool pause(int ms) override;
  bool peerClosed() override;
  bool closed() const { return closed_; }

 private:
  State& state_;
  SOCKET socket_;
  bool closed_ = false;
};

bool HttpServer::State::Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (closed_ || stopping()) return false;
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size(), 64 * 1024));
    const int sent = ::send(socket_, bytes.data(), chunk, 0);
    if (sent < 0 && wouldWait()) {
      // A full window: waited for in slices, so that a stop or a peer that went ends it.
      writable(socket_, kSliceMs);
      continue;
    }
    if (sent <= 0) {
      closed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Ends only the sending half. The handle stays valid until serveConnection() sees closed() and
// releases it; a second call does nothing.
void HttpServer::State::Connection::close() {
  if (closed_) return;
  closed_ = true;
  ::shutdown(socket_, SD_SEND);  // the peer sees the end of the stream after the bytes sent so far
}

bool HttpServer::State::Connection::stopping() const { return state_.stopping.load(); }

bool HttpServer::State::Connection::pause(int ms) {
  std::unique_lock<std::mutex> lock(state_.mutex);
  // wait_for returns the predicate's value, so the negation gives true when the full time passed
  // and false when stopping. The predicate also absorbs spurious wake-ups.
  return !state_.wake.wait_for(lock, std::chrono::milliseconds(ms),
                               [this] { return state_.stopping.load(); });
}

bool HttpServer::State::Connection::peerClosed() {
  if (closed_) return true;
  if (!readable(socket_, 0)) return false;
  // A stop shuts the socket down, which makes it readable; a recv after that blocks under Wine.
  if (stopping()) return true;
  char byte;
  const int n = recv(socket_, &byte, 1, MSG_PEEK);
  // Readable with nothing to read: end of stream; a non-blocking read that would wait: still open.
  return n == 0 || (n < 0 && !wouldWait());
}

void HttpServer::State::acceptLoop() {
  while (!stopping) {
    if (!readable(listener, kSliceMs)) continue;
    SOCKET s = accept(listener, nullptr, nullptr);
    if (s == INVALID_SOCKET) continue;
    BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    // No call on a connection blocks: under Wine a recv or send blocked in one thread was not
    // always ended by the stop's shutdown from another, and stop() then waited for good.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    std::lock_guard<std::mutex> lock(mutex);
    reapFinished();
    if (stopping) {
      closesocket(s);
      break;
    }
    liveSockets.insert(s);
    ++accepted;
    connectionThreads.emplace_back([this, s] { serveConnection(s); });
  }
}

// Joins the connection threads that have ended (called with the mutex held).
void HttpServer::State::reapFinished() {
  // serveConnection() queues its id in its last locked section and does not take the mutex again,
  // so joining it with the mutex held does not deadlock.
  for (std::thread::id id : finishedThreads) {
    auto it = std::find_if(connectionThreads.begin(), connectionThreads.end(),
                           [id](const std::thread& t) { return t.get_id() == id; });
    if (it != connectionThreads.end()) {
      it->join();  // the thread has only its final return left to run
      connectionThreads.erase(it);
    }
  }
  finishedThreads.clear();
}

// Receives more bytes into `buffer`; false at end of stream, on error or when stopping.
bool HttpServer::State::receiveMore(SOCKET s, std::string& buffer) {
  char chunk[16 * 1024];
  while (!stopping) {
    if (!readable(s, kSliceMs)) continue;
    if (stopping) return false;  // readable because the stop shut the socket down
    const int n = recv(s, chunk, sizeof chunk, 0);
    if (n < 0 && wouldWait()) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
  }
  return false;
}

// Reads the next request of the connection; `buffer` keeps what arrived beyond it. False when the
// connection ended first.
bool HttpServer::State::readRequest(SOCKET s, std::string& buffer, HttpRequest& request) {
  size_t end;
  // The head may arrive in several pieces, so the search is repeated over the whole buffer after
  // each receive; this also finds a blank line split between two pieces.
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
    if (!receiveMore(s, buffer)) return false;
  const std::string head = buffer.substr(0, end);
  buffer.erase(0, end + 4);

  // The head excludes its final CR LF, so the last line runs to npos. In "GET / HTTP/1.1" followed
  // by "Host: x", lineEnd is 14 and the header starts at 16. With no header lines the loop does
  // not run.
  size_t lineEnd = head.find("\r\n");
  request.requestLine = head.substr(0, lineEnd);
  while (lineEnd != std::string::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    request.headerLines.push_back(
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start));
  }
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target has 10 - 3 - 1 = 6
  // characters. Without a second space it runs to the end of the line; without a first one it
  // stays empty.
  const size_t sp1 = request.requestLine.find(' ');
  request.method = request.requestLine.substr(0, sp1);
  if (sp1 != std::string::npos) {
    const size_t sp2 = request.requestLine.find(' ', sp1 + 1);
    request.target = request.requestLine.substr(
        sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
  }

  // A missing or non-numeric header parses as 0: the body is empty and the bytes that follow stay
  // in the buffer for the next request.
  const size_t length = std::strtoull(request.header("Content-Length").c_str(), nullptr, 10);
  while (buffer.size() < length)
    if (!receiveMore(s, buffer)) return false;
  request.body = buffer.substr(0, length);
  buffer.erase(0, length);
  request.receivedAtMs = GetTickCount64();
  return true;
}

void HttpServer::State::serveConnection(SOCKET s) {
  Connection connection(*this, s);
  // Outlives the single request, because a client may send the next one before the previous is
  // answered.
  std::string buffer;
  HttpRequest request;
  while (!stopping && !connection.closed() && readRequest(s, buffer, request)) {
    const std::string connectionHeader = request.header("Connection");
    // Looks at the last 8 characters. The size test must come first, since the subtraction would
    // wrap on a shorter line.
    const bool http10 =
        request.requestLine.size() >= 8 &&
        request.requestLine.compare(request.requestLine.size() - 8, 8, "HTTP/1.0") == 0;
    // HTTP/1.1 connections persist unless the client says "close"; HTTP/1.0 ones end unless it
    // says "keep-alive".
    const bool closeAfter = equalsIgnoreCase(connectionHeader, "close") ||
                            (http10 && !equalsIgnoreCase(connectionHeader, "keep-alive"));
    {
      // Logged before the handler runs, so requests() also shows a request whose handler is still
      // busy or never answers.
      std::lock_guard<std::mutex> lock(mutex);
      log.push_back(request);
      peakHandlers = std::max(peakHandlers, ++runningHandlers);
    }
    // An exception leaving a thread function would terminate the process; here it only ends this
    // connection, and the handler count below is still lowered.
    try {
      handler(request, connection);
    } catch (...) {
      connection.close();
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      --runningHandlers;
    }
    if (closeAfter) connection.close();
    // readRequest() appends to headerLines, so without a fresh object the old headers would stay
    // and be found first.
    request = HttpRequest();
  }
  // Erasing and closing happen in one locked step. Otherwise stop() could shut down a handle value
  // that Windows has already given to another socket.
  std::lock_guard<std::mutex> lock(mutex);
  liveSockets.erase(s);
  closesocket(s);
  finishedThreads.push_back(std::this_thread::get_id());
}

HttpServer::HttpServer(HttpHandler handler) : state_(std::make_shared<State>()) {
  state_->handler = std::move(handler);
}

HttpServer::~HttpServer() {
  // Every thread must have ended before WSACleanup, as they still use their sockets.
  stop();
  if (state_->winsockStarted) WSACleanup();
}

bool HttpServer::start(unsigned short port, const char* address) {
  State& st = *state_;
  // Refuses a second start while listening. After stop() the listener is invalid again and a new
  // start is possible; the log and the counters carry over.
  if (st.listener != INVALID_SOCKET) return false;
  // Started once per object even over several starts, to match the single WSACleanup in the
  // destructor.
  if (!st.winsockStarted) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    st.winsockStarted = true;
  }
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  // inet_pton returns 1 only for a numeric IPv4 address, so a host name fails here. The first
  // failing step skips the others.
  if (inet_pton(AF_INET, address, &addr.sin_addr) != 1 ||
      bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, SOMAXCONN) != 0) {
    closesocket(s);
    return false;
  }
  // With port 0 the system picks the port at bind, so the real number has to be read back.
  int len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  st.port = ntohs(addr.sin_port);
  // Listener and flag must be set before the thread starts, because acceptLoop() reads both at
  // once. A flag left true by an earlier stop() would end it immediately.
  st.listener = s;
  st.stopping = false;
  st.acceptThread = std::thread([&st] { st.acceptLoop(); });
  return true;
}

void HttpServer::stop() {
  State& st = *state_;
  if (st.listener == INVALID_SOCKET) return;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    st.stopping = true;
    for (SOCKET s : st.liveSockets) ::shutdown(s, SD_BOTH);  // the peers see the end at once
  }
  st.wake.notify_all();
  if (st.acceptThread.joinable()) st.acceptThread.join();
  closesocket(st.listener);
  st.listener = INVALID_SOCKET;
  std::list<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    threads.swap(st.connectionThreads);
    st.finishedThreads.clear();
  }
  for (std::thread& t : threads) t.join();
}

unsigned short HttpServer::port() const { return state_->port; }

std::vector<HttpRequest> HttpServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->log;
}

void HttpServer::clearRequests() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Clears only the log; the peak and the connection count go on.
  state_->log.clear();
}

int HttpServer::peakConcurrentHandlers() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->peakHandlers;
}

int HttpServer::connectionsAccepted() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->accepted;
}

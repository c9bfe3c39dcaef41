// The loopback server itself, driven by raw sockets: exact recording, keep-alive, slow and cut
// answers, prompt stop with handlers that never answer, and the concurrency counter.
#include "server/http_server.h"

#include <gtest/gtest.h>
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <atomic>
#include <thread>

#include "support/wait.h"

using namespace std::string_literals;

namespace {

// A blocking client socket to the server, with a receive time-out so that a test cannot hang.
class RawClient {
 public:
  // WSAStartup is counted per process, so each client can start Winsock for itself and undo it in
  // its destructor, also when several clients live at once or on different threads.
  explicit RawClient(unsigned short port) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    DWORD timeout = 10000;
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
               sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    // A failed connect is only recorded; the tests that depend on it ask connected().
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  // The socket goes first, because the last WSACleanup ends the use of Winsock. Closing it is also
  // how a test plays a client that gives up.
  ~RawClient() {
    closesocket(socket_);
    WSACleanup();
  }
  bool connected() const { return connected_; }
  void send(std::string_view bytes) {
    ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  void closeSend() { shutdown(socket_, SD_SEND); }
  // Reads until `count` bytes arrived or the stream ended.
  std::string receive(size_t count) {
    std::string out;
    char buf[4096];
    while (out.size() < count) {
      // Asks for no more than is still missing, so bytes of a following answer stay in the socket
      // for the next receive().
      const int n =
          recv(socket_, buf, static_cast<int>(std::min(sizeof buf, count - out.size())), 0);
      // 0 is the end of the stream, a negative value an error or the 10 second time-out. Each of
      // them returns what has arrived so far, so a time-out shows up as a text that is too short.
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  // -1 becomes the largest size_t, which is never reached: this returns when the server closes, so
  // on a connection kept alive it would sit out the time-out.
  std::string receiveAll() { return receive(static_cast<size_t>(-1)); }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
};

// The request comes in three pieces, cut between two header lines and inside the body, so the
// server has to gather bytes until the head is complete and Content-Length is met: "abc" is 3
// bytes, the last piece 4, together 7.
TEST(HttpServer, RecordsTheRequestExactlyAsItArrived) {
  HttpServer server(
      [](const HttpRequest&, HttpConnection& c) { c.send(httpResponse(200, "OK", {}, "ok")); });
  ASSERT_TRUE(server.start());
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  client.send("POST /a/b?x=1&y=two HTTP/1.1\r\nHost: 127.0.0.1\r\nX-First:  spaced \r\n");
  Sleep(50);
  client.send("x-first: second\r\nContent-Length: 7\r\n\r\nabc");
  Sleep(50);
  // The s suffix makes a std::string that keeps the zero byte; a plain literal would end there and
  // the body would stay two bytes short.
  client.send("\r\n\0z"s);
  const std::string expected = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  EXPECT_EQ(client.receive(expected.size()), expected);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const HttpRequest& r = requests[0];
  EXPECT_EQ(r.requestLine, "POST /a/b?x=1&y=two HTTP/1.1");
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/a/b?x=1&y=two");
  EXPECT_EQ(r.path(), "/a/b");
  EXPECT_EQ(r.query("y"), "two");
  EXPECT_EQ(r.query("z"), "");
  ASSERT_EQ(r.headerLines.size(), 4u);
  EXPECT_EQ(r.headerLines[1], "X-First:  spaced ");
  EXPECT_EQ(r.header("X-FIRST"), "spaced");  // the first of two, trimmed
  EXPECT_EQ(r.body, std::string("abc\r\n\0z", 7));
  EXPECT_GT(r.receivedAtMs, 0u);
}

TEST(HttpServer, ServesSeveralRequestsOnOneConnection) {
  HttpServer server([](const HttpRequest& r, HttpConnection& c) {
    c.send(httpResponse(200, "OK", {"X-Path: " + r.path()}, r.path()));
  });
  ASSERT_TRUE(server.start());
  RawClient client(server.port());
  // Two requests in one write (pipelined) and a third later.
  client.send("GET /one HTTP/1.1\r\nHost: h\r\n\r\nGET /two HTTP/1.1\r\nHost: h\r\n\r\n");
  // Built with the helper the handler uses, so the sizes tell exactly how much to read while the
  // connection stays open.
  const std::string one = httpResponse(200, "OK", {"X-Path: /one"}, "/one");
  const std::string two = httpResponse(200, "OK", {"X-Path: /two"}, "/two");
  EXPECT_EQ(client.receive(one.size() + two.size()), one + two);
  client.send("GET /three HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(client.receiveAll(),
            httpResponse(200, "OK", {"X-Path: /three"}, "/three"));  // then closed
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(server.connectionsAccepted(), 1);
}

// The head promises 100 bytes and 10 follow. The client takes what comes until the close, so the
// test shows that the server neither fills up nor holds back a short answer.
TEST(HttpServer, HandlerCanSendSlowlyAndCutTheConnection) {
  HttpServer server([](const HttpRequest&, HttpConnection& c) {
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
    c.pause(30);
    c.send("first ");
    c.pause(30);
    c.send("part");
    c.close();
  });
  ASSERT_TRUE(server.start());
  RawClient client(server.port());
  client.send("GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(client.receiveAll(), "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
}

TEST(HttpServer, StopEndsPromptlyWhileHandlersNeverAnswer) {
  // Declared before the server, so it outlives the handler threads that count it up.
  std::atomic<int> entered{0};
  HttpServer server([&](const HttpRequest&, HttpConnection& c) {
    ++entered;
    while (!c.stopping()) c.pause(60000);
  });
  ASSERT_TRUE(server.start());
  // The third client sends nothing: its connection is open without a handler, so the peak stays at
  // 2, and stop() has to end this one as well.
  RawClient a(server.port()), b(server.port()), idle(server.port());
  a.send("GET /a HTTP/1.1\r\n\r\n");
  b.send("GET /b HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(testsupport::waitUntil([&] { return entered == 2; }, 5000));
  EXPECT_EQ(server.peakConcurrentHandlers(), 2);
  const ULONGLONG before = GetTickCount64();
  // The handlers are in the middle of a pause of 60 seconds. Returning within one second means
  // that stop() wakes them instead of letting the pause run out.
  server.stop();
  EXPECT_LT(GetTickCount64() - before, 1000u);
  EXPECT_EQ(a.receiveAll(), "");  // closed without an answer
}

TEST(HttpServer, HandlerSeesWhenTheClientGaveUp) {
  std::atomic<bool> sawClose{false};
  HttpServer server([&](const HttpRequest&, HttpConnection& c) {
    while (!c.stopping() && !c.peerClosed()) c.pause(20);
    // The loop also ends when the server stops, so the reason is asked again; otherwise a stop
    // would pass for a client that left.
    sawClose = c.peerClosed();
  });
  ASSERT_TRUE(server.start());
  {
    RawClient client(server.port());
    client.send("GET / HTTP/1.1\r\n\r\n");
    // The client may leave only after its request has been recorded; if it left sooner, the
    // handler might never run. The end of the block then closes the socket.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requests().size() == 1; }, 5000));
  }
  EXPECT_TRUE(testsupport::waitUntil([&] { return sawClose.load(); }, 5000));
}

// The pause of 400 ms keeps each handler busy long enough for the four to overlap; a peak of 4
// needs all the clients to arrive within that time.
TEST(HttpServer, CountsPeakConcurrentHandlers) {
  HttpServer server([](const HttpRequest&, HttpConnection& c) {
    c.pause(400);
    c.send(httpResponse(200, "OK", {}, "x"));
  });
  ASSERT_TRUE(server.start());
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back([&] {
      RawClient client(server.port());
      client.send("GET / HTTP/1.1\r\n\r\n");
      // Waits for the first byte of the answer, so after the joins the four requests have been
      // handled.
      client.receive(1);
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(server.peakConcurrentHandlers(), 4);
  EXPECT_EQ(server.requests().size(), 4u);
  server.clearRequests();
  EXPECT_TRUE(server.requests().empty());
}

// The name is compared without regard to case, and a given length stands even when it is wrong,
// here 9 for a body of 3 bytes, which lets a test send an answer that contradicts itself.
TEST(HttpServer, ResponseHelperAddsContentLengthUnlessGiven) {
  EXPECT_EQ(httpResponse(302, "Found", {"Location: /x"}, ""),
            "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(httpResponse(200, "OK", {"content-length: 9"}, "abc"),
            "HTTP/1.1 200 OK\r\ncontent-length: 9\r\n\r\nabc");
}

}  // namespace

// The page fetch and the message box owned by the program's window.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <string>
#include <thread>

#include "support/scripted_server.h"
#include "web/http_request.h"
#include "web/process_window.h"
#include "web/request_plan.h"
#include "web/wire.h"
#include "web_test_util.h"

using testsupport::ScriptedServer;

namespace {

// WM_TIMER reaches the window only if this thread dispatches messages while fetchPage runs, so the
// tick count shows that the fetch pumps them. Six parts with a 150 ms delay each take about 900
// ms, room for some twenty ticks of 40 ms; asking for three leaves slack for a busy machine.
TEST(FetchPage, ProcessesTheCallingThreadsMessagesBetweenReads) {
  ScriptedServer server;
  std::string expected = "start;";
  testsupport::ScriptedAnswer answer{.body = "start;", .partDelayMs = 150};
  // A read returns once its 1024 bytes are there, so each part is a read of its own.
  for (int i = 0; i < 6; ++i) {
    // Each part has its own letter, 'a' to 'f', so a part that is lost, repeated or swapped shows
    // up in the comparison of the bodies.
    answer.slowParts.push_back(std::string(1024, static_cast<char>('a' + i)));
    expected += answer.slowParts.back();
  }
  server.answer("/list", answer);
  webtest::CountingWindow window;
  SetTimer(window.handle(), 1, 40, nullptr);
  // The address is an in-out argument: fetchPage takes it with blanks around it and in its bare
  // form, and writes the completed address back, which the check against server.url() reads.
  Text url = "  " + server.bareUrl("/list") + " ";
  const ByteSet body = fetchPage(url);
  KillTimer(window.handle(), 1);
  EXPECT_EQ(body, expected);
  EXPECT_EQ(url, server.url("/list"));
  EXPECT_GE(window.timerTicks(), 3);
}

// WinInet may wait for the answer inside one call: the calling thread's window answers all the
// same, and a quit request ends the wait at once and stays queued for the message loop.
TEST(FetchPage, TheWindowAnswersWhileTheServerIsSilentAndAQuitEndsTheWait) {
  ScriptedServer server;
  server.answer("/silent", {.neverAnswer = true});
  webtest::CountingWindow window;
  SetTimer(window.handle(), 1, 50, nullptr);
  // Taken here because the same call inside the lambda would give the poster thread's own id, and
  // the quit request would go to the wrong queue.
  const DWORD self = GetCurrentThreadId();
  std::thread poster([hwnd = window.handle(), self] {
    Sleep(400);
    PostMessageA(hwnd, WM_APP, 0, 0);
    Sleep(400);
    // PostQuitMessage would post to the poster's own queue; a thread message reaches the fetching
    // thread. The 5 is the exit code looked for in wParam at the end.
    PostThreadMessageA(self, WM_QUIT, 5, 0);
  });
  Text url = server.url("/silent");
  Text raw = "untouched";
  const ULONGLONG start = GetTickCount64();
  const ByteSet body = fetchPage(url, {.rawHeadersOut = &raw});
  const ULONGLONG elapsed = GetTickCount64() - start;
  // Joined before the checks, since an ASSERT that returned with the thread still joinable would
  // end the process. The window is still alive here, so the posted handle stays valid.
  poster.join();
  KillTimer(window.handle(), 1);
  EXPECT_EQ(body, "");
  EXPECT_EQ(raw, "untouched");
  // The quit is posted after two sleeps of 400 ms. 750 instead of 800 allows for the coarse steps
  // of GetTickCount64; a smaller figure would mean that the wait ended before the quit came.
  EXPECT_GE(elapsed, 750u);
  EXPECT_LT(elapsed, 3000u);
  EXPECT_GE(window.timerTicks(), 5);
  EXPECT_EQ(window.appMessages(), 1);
  MSG msg;
  // The filter lets through nothing but WM_QUIT. PM_REMOVE matters: a quit request left in the
  // queue would end the waits of later tests on this thread.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

// A 404 is still an answer, so its body and headers are handed over like those of a 200. With no
// connection at all the body is empty, and the empty headers give status 0, which is how a caller
// tells the two apart.
TEST(FetchPage, AnAnswerFillsTheRawHeadersAndNoAnswerLeavesThemEmpty) {
  ScriptedServer server;
  server.answer("/missing", {.status = 404, .reason = "Not Found", .body = "gone"});
  Text url = server.url("/missing");
  Text raw;
  EXPECT_EQ(fetchPage(url, {.rawHeadersOut = &raw}), "gone");
  EXPECT_EQ(responseStatus(raw), 404);
  unsigned short port;
  {
    // The server lives just for this block: it supplies a port number that was free a moment ago,
    // and once it is destroyed nothing listens there.
    ScriptedServer closed;
    port = closed.server().port();
  }
  Text refused = "http://127.0.0.1:" + std::to_string(port) + "/page";
  Text none;
  EXPECT_EQ(fetchPage(refused, {.rawHeadersOut = &none}), "");
  EXPECT_EQ(responseStatus(none), 0);
}

// The status is read from the start of the text only: a status line further down counts as none. A
// missing reason or line end does no harm, and a status that is not a number gives 0.
TEST(ResponseStatus, IsTheNumberOnTheStatusLine) {
  const std::pair<const char*, int> cases[] = {
      {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", 200},
      {"HTTP/1.0 404 Not Found\r\n", 404},
      {"HTTP/1.1 500", 500},
      {"", 0},
      {"Server: x\r\nHTTP/1.1 200 OK\r\n", 0},
      {"HTTP/1.1 abc\r\n", 0},
  };
  for (const auto& [text, status] : cases) EXPECT_EQ(responseStatus(text), status) << text;
}

TEST(FetchPage, SendsItsHeadersAndReturnsHeadersCookiesAndDecodedBody) {
  ScriptedServer server;
  server.answer("/page",
                {.headerLines = {"Set-Cookie: pagecookie=7; path=/"}, .body = "\xE4\xB8\xAD"});
  Text url = server.url("/page");
  // Also an in-out argument: the caller's line stays first and the lines added by the fetch follow
  // it, up to the empty line that closes the block. Content-Length is 3 for "k=v".
  Text headers = "X-Qv: 2\r\n";
  Text raw;
  EXPECT_EQ(fetchPage(url, {.method = 1,
                            .headers = &headers,
                            .body = "k=v",
                            .cookies = "c=3",
                            .decoding = 1,
                            .rawHeadersOut = &raw}),
            "中");
  const std::string expectedHeaders =
      "X-Qv: 2\r\nAccept: " + std::string(defaultAccept) + "\r\nReferer: " + url +
      "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded"
      "\r\nContent-Length: 3\r\nCookie: c=3\r\n\r\n";
  EXPECT_EQ(headers, expectedHeaders);
  EXPECT_TRUE(raw.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_NE(raw.find("pagecookie=7"), std::string::npos);
  const HttpRequest r = server.requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "k=v");
  EXPECT_EQ(r.header("User-Agent"), pageAgent);
  EXPECT_EQ(r.header("X-Qv"), "2");
  // Position 0 asks that the given cookie leads the line; cookies that WinInet may add from its
  // own store can follow without failing the test.
  EXPECT_EQ(r.header("Cookie").find("c=3"), 0u);

  char jar[1024] = {};
  DWORD size = sizeof jar;
  ASSERT_TRUE(InternetGetCookieExA("http://127.0.0.1/", "pagecookie", jar, &size,
                                   INTERNET_COOKIE_HTTPONLY, nullptr));
  EXPECT_NE(std::string(jar).find("7"), std::string::npos) << jar;
}

TEST(FetchPage, InvalidMethodShowsTheOwnedMessageAndTouchesNoNetwork) {
  ScriptedServer server;
  server.answer("/page", {.body = "x"});
  webtest::CountingWindow window;
  // Must exist before the fetch: the message box is modal, so fetchPage does not return until
  // something closes it.
  webtest::BoxCloser closer;
  Text url = server.url("/page");
  EXPECT_EQ(fetchPage(url, {.method = 2}), "");
  ASSERT_TRUE(closer.closed());
  EXPECT_EQ(closer.caption, "友情提醒");
  EXPECT_EQ(closer.text, "【页面获取】命令的第二个【访问方式】参数有误,请返回修改");
  EXPECT_EQ(closer.owner, window.handle());
  EXPECT_TRUE(server.requests().empty());
}

TEST(ProcessWindow, FindsTheFirstVisibleWindowOfTheProcessAndEmptiesTheList) {
  webtest::CountingWindow window;
  EXPECT_EQ(findProcessWindow(GetCurrentProcessId()), window.handle());
  EXPECT_TRUE(windowList.empty());
  EXPECT_EQ(findProcessWindow(0xFFFFFFF0), nullptr);
}

// IDOK is 1, so the expected result is 0.
TEST(ProcessWindow, OwnedMessageBoxReturnsTheResultMinusOne) {
  webtest::BoxCloser closer;
  EXPECT_EQ(ownedMessageBox("保存完毕", MB_OK, "标题", HWND{}), IDOK - 1);
  EXPECT_EQ(closer.caption, "标题");
  EXPECT_EQ(closer.text, "保存完毕");
}

}  // namespace

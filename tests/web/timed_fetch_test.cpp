// The timed request runner: results, the caller's variables, time-outs while the calling thread's
// windows keep working, and late request threads that outlive their callers.
#include "web/timed_fetch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <thread>

#include "support/cpu_time.h"
#include "support/scripted_server.h"
#include "support/wait.h"
#include "web/http_request.h"
#include "web_test_util.h"

using testsupport::ScriptedAnswer;
using testsupport::ScriptedServer;

namespace {

TEST(TimedFetch, BlankUrlReturnsEmptyWithoutStartingAThread) {
  ScriptedServer server;
  const int before = runningRequestThreads();
  for (Text url : {Text(""), Text("  \t ")}) {
    const Text given = url;
    EXPECT_EQ(timedFetch(url), "");
    EXPECT_EQ(url, given);
    EXPECT_EQ(runningRequestThreads(), before);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(TimedFetch, BareHostAndPathGetsTheSchemeAlsoInTheCallersVariable) {
  ScriptedServer server;
  server.answer("/mv/7", {.body = "page seven"});
  Text url = server.bareUrl("/mv/7");
  EXPECT_EQ(timedFetch(url), "page seven");
  EXPECT_EQ(url, server.url("/mv/7"));
  Text kept = server.url("/mv/7");
  EXPECT_EQ(timedFetch(kept), "page seven");
  EXPECT_EQ(kept, server.url("/mv/7"));
}

TEST(TimedFetch, FillsOutArgumentsAndSendsTheRequestAsAsked) {
  ScriptedServer server;
  server.answer("/post", {.status = 302,
                          .reason = "Found",
                          .headerLines = {"Location: /elsewhere", "Set-Cookie: a=1; path=/",
                                          "Set-Cookie: b=2"},
                          .body = "not followed"});
  Text url = server.url("/post");
  Text headers = "unchanged", cookies = "unchanged";
  const ByteSet body = timedFetch(url, {.method = 1,
                                        .headers = "X-Qv: 1\r\n",
                                        .body = "q=1",
                                        .cookies = "sid=9",
                                        .timeoutSeconds = 10,
                                        .rawHeadersOut = &headers,
                                        .cookiesOut = &cookies,
                                        .followRedirects = false});
  EXPECT_EQ(body, "not followed");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 302 Found\r\n")) << headers;
  EXPECT_EQ(cookies, "a=1;;");  // "b=2" has no ";": an empty entry
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "q=1");
  EXPECT_EQ(requests[0].header("X-Qv"), "1");
  EXPECT_EQ(requests[0].header("Cookie"), "sid=9");
}

TEST(TimedFetch, DecodesUtf8PagesIntoCodePage936) {
  ScriptedServer server;
  server.answer("/utf8",
                {.headerLines = {"Content-Type: text/html; charset=utf-8"},
                 .body = "<title>\xE4\xB8\xAD\xE6\x96\x87 MV</title>"});  // "中文" in UTF-8
  Text url = server.url("/utf8");
  EXPECT_EQ(timedFetch(url, {.decoding = 1}), "<title>中文 MV</title>");
  EXPECT_EQ(timedFetch(url), "<title>\xE4\xB8\xAD\xE6\x96\x87 MV</title>");
}

TEST(TimedFetch, SilentServerGivesTheTimeOutMessageWhileTheWindowKeepsWorking) {
  ScriptedServer server;
  server.answer("/silent", {.neverAnswer = true});
  webtest::CountingWindow window;
  SetTimer(window.handle(), 1, 100, nullptr);
  std::thread poster([hwnd = window.handle()] {
    Sleep(500);
    PostMessageA(hwnd, WM_APP, 0, 0);
  });
  Text url = server.url("/silent");
  Text headers = "untouched";
  const ULONGLONG start = GetTickCount64();
  const ByteSet body =
      timedFetch(url, {.timeoutSeconds = 2, .rawHeadersOut = &headers, .decoding = 1});
  const ULONGLONG elapsed = GetTickCount64() - start;
  poster.join();
  KillTimer(window.handle(), 1);
  EXPECT_EQ(body, timeOutMessage);  // undecoded although decoding was asked for
  EXPECT_EQ(headers, "untouched");
  EXPECT_GE(elapsed, 1950u);
  EXPECT_LT(elapsed, 4000u);
  EXPECT_GE(window.timerTicks(), 5);
  EXPECT_EQ(window.appMessages(), 1);
}

// The caller is busy in one of its own handlers past the limit, and the request thread ends
// meanwhile (here with the late answer or WinInet's own time-out): once the limit has passed the
// call is a time-out, whatever the thread left behind.
void CALLBACK busyHandler(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  Sleep(2500);
}

TEST(TimedFetch, AThreadThatEndedAfterTheLimitStillGivesATimeOut) {
  ScriptedServer server;
  server.answer("/slow", {.body = "too late", .delayMs = 1500});
  Text url = server.url("/slow");
  Text headers = "untouched";
  ASSERT_NE(SetTimer(nullptr, 0, 10, busyHandler), 0u);
  const ByteSet body = timedFetch(url, {.timeoutSeconds = 1, .rawHeadersOut = &headers});
  EXPECT_EQ(body, timeOutMessage);
  EXPECT_EQ(headers, "untouched");
}

// A quit request means the program is ending: the wait ends at once with no body (not the
// time-out message), and the quit stays queued for the message loop.
TEST(TimedFetch, AQuitRequestEndsTheWaitWithNoBody) {
  ScriptedServer server;
  server.answer("/silent", {.neverAnswer = true});
  const DWORD self = GetCurrentThreadId();
  std::thread poster([self] {
    Sleep(300);
    PostThreadMessageA(self, WM_QUIT, 4, 0);
  });
  Text url = server.url("/silent");
  const ULONGLONG start = GetTickCount64();
  const ByteSet body = timedFetch(url, {.timeoutSeconds = 10});
  const ULONGLONG elapsed = GetTickCount64() - start;
  poster.join();
  EXPECT_EQ(body, "");
  EXPECT_GE(elapsed, 250u);
  EXPECT_LT(elapsed, 2000u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
}

TEST(TimedFetch, WaitingUsesNoCpu) {
  ScriptedServer server;
  server.answer("/silent", {.neverAnswer = true});
  Text url = server.url("/silent");
  const double cpuBefore = testsupport::threadCpuMs();
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(timedFetch(url, {.timeoutSeconds = 3}), timeOutMessage);
  const double cpu = testsupport::threadCpuMs() - cpuBefore;
  std::printf("[ figure   ] waiting thread used %.1f ms of CPU during a %llu ms wait\n", cpu,
              GetTickCount64() - start);
  EXPECT_LT(cpu, 150.0);
}

TEST(TimedFetch, LateRequestThreadsNeverHurtTheirCallers) {
  const int threadsBefore = testsupport::processThreadCount();  // before the server's own threads
  ScriptedServer server;
  server.answer("/slow", {.body = "too late", .delayMs = 1300});
  server.answer("/silent", {.neverAnswer = true});
  server.answer("/fast", {.body = "in time"});
  const int requestThreadsBefore = runningRequestThreads();

  std::atomic<int> timeOuts{0}, goodAnswers{0}, wrong{0};
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 6; ++caller)
    callers.emplace_back([&, caller] {
      for (int round = 0; round < 3; ++round) {
        Text late = server.url(caller % 2 ? "/slow" : "/silent");
        Text headers, cookies;
        const ByteSet body = timedFetch(
            late, {.timeoutSeconds = 1, .rawHeadersOut = &headers, .cookiesOut = &cookies});
        body == timeOutMessage&& headers.empty() && cookies.empty() ? ++timeOuts : ++wrong;
        Text fast = server.url("/fast?round=" + std::to_string(round));
        timedFetch(fast, {.timeoutSeconds = 10}) == "in time" ? ++goodAnswers : ++wrong;
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(timeOuts, 18);
  EXPECT_EQ(goodAnswers, 18);
  EXPECT_EQ(wrong, 0);

  // The abandoned threads end on their own (WinInet's time-outs, the late answers).
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return runningRequestThreads() == requestThreadsBefore; }, 15000));
  std::printf(
      "[ figure   ] abandoned request threads all ended %llu ms after the last caller returned\n",
      GetTickCount64() - start);
  // The server's connection threads serve WinInet's kept-alive connections; they end with it.
  // WinInet may keep one thread of its own for its connection pool.
  server.server().stop();
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return testsupport::processThreadCount() <= threadsBefore + 1; }, 5000))
      << testsupport::processThreadCount() << " threads, " << threadsBefore << " before";
}

}  // namespace

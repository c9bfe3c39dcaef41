// Answers the tool must not take whole: larger than the answer limit, endless, dripping; and a
// caller that gave up, whose request thread must stop reading at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "site/demo_site.h"
#include "support/memory_watch.h"
#include "support/scripted_server.h"
#include "support/wait.h"
#include "web/http_request.h"
#include "web/timed_fetch.h"
#include "web/wire.h"

using testsupport::ScriptedServer;

namespace {

class DemoSiteTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site.start()); }
  void TearDown() override { setPageFetchLimitForTest(0); }
  void useFault(const char* text) {
    demosite::SiteKnobs knobs;
    knobs.faults = {*demosite::parseFaultRule(text)};
    site.setKnobs(knobs);
  }
  demosite::DemoSite site;
};

// Up to the limit an answer is taken whole; one byte more and the request fails, for the timed
// runner (empty body) and the page fetch (no body and no headers) alike.
TEST(AnswerLimit, AnAnswerLargerThanTheLimitFails) {
  ScriptedServer server;
  server.answer("/past-limit", {.body = std::string(answerLimitBytes + 1, 'b')});
  server.answer("/at-limit", {.body = std::string(answerLimitBytes, 'a')});
  for (const char* path : {"/past-limit", "/at-limit"}) {
    SCOPED_TRACE(path);
    const std::size_t expected = path[1] == 'a' ? answerLimitBytes : 0;
    Text url = server.url(path);
    Text headers = "untouched";
    ULONGLONG start = GetTickCount64();
    EXPECT_EQ(timedFetch(url, 0, "", "", "", "", 60, &headers).size(), expected);
    EXPECT_EQ(headers.empty(), expected == 0) << "no answer is told past the limit";
    const ULONGLONG timed = GetTickCount64() - start;
    Text raw = "untouched";
    start = GetTickCount64();
    EXPECT_EQ(fetchPage(url, 0, "", nullptr, "", "", 0, &raw).size(), expected);
    EXPECT_EQ(raw == "untouched", expected == 0) << "no answer is told for a page past the limit";
    std::printf("[ figure   ] %s: the timed runner took %llu ms, the page fetch %llu ms\n", path,
                timed, GetTickCount64() - start);
  }
}

// An endless answer ends as a failure once the limit is passed, long before the caller's time
// limit, and the memory it took is bounded.
TEST_F(DemoSiteTest, AnEndlessAnswerFailsAtTheLimitWithBoundedMemory) {
  useFault("page=endless");
  const std::string address = site.url("/video/1001");
  for (const char* caller : {"timed runner", "page fetch"}) {
    SCOPED_TRACE(caller);
    const int threadsBefore = runningRequestThreads();
    testsupport::WorkingSetWatch memory;
    Text url = address;
    const ULONGLONG start = GetTickCount64();
    const ByteSet body = caller[0] == 't' ? timedFetch(url, 0, "", "", "", "", 30) : fetchPage(url);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(body, "");
    EXPECT_LT(elapsed, 20000u);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return runningRequestThreads() == threadsBefore; }, 5000));
    EXPECT_LT(memory.growthMb(), 200.0);
    std::printf(
        "[ figure   ] %s, endless page: failed after %llu ms; working set rose by %.0f MB\n",
        caller, elapsed, memory.growthMb());
  }
}

// A caller that gave up (its time limit passed) is not waited on: its request thread stops at its
// next read instead of reading the rest of the page.
TEST_F(DemoSiteTest, ARequestWhoseCallerGaveUpStopsReading) {
  useFault("page=drip-100");  // a page of about 500 bytes: most of a minute
  const int threadsBefore = runningRequestThreads();
  Text url = site.url("/video/1001");
  EXPECT_EQ(timedFetch(url, 0, "", "", "", "", 1), timeOutMessage);
  const ULONGLONG gaveUp = GetTickCount64();
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return runningRequestThreads() == threadsBefore; }, 3000));
  std::printf("[ figure   ] the request thread ended %llu ms after its caller gave up\n",
              GetTickCount64() - gaveUp);
}

// WinInet's time-outs are per read: a page that drips a byte now and then would hold the page fetch
// for ever. The fetch's overall limit ends it, with no page and no answer told.
TEST_F(DemoSiteTest, APageThatDripsEndsAtThePageFetchLimit) {
  useFault("playlist=drip-200");
  setPageFetchLimitForTest(2000);
  Text url = site.url("/playlist/12");
  Text raw = "untouched";
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(fetchPage(url, 0, "", nullptr, "", "", 0, &raw), "");
  const ULONGLONG elapsed = GetTickCount64() - start;
  EXPECT_EQ(raw, "untouched");
  EXPECT_GE(elapsed, 1950u);
  EXPECT_LT(elapsed, 4000u);
}

// A page or video-info answer cut before its Content-Length is a failed fetch, never a shorter
// page: a cut playlist would list fewer MVs and say it is done.
TEST_F(DemoSiteTest, AnAnswerCutBeforeItsLengthIsAFailedFetch) {
  useFault("playlist=close-after-300");
  Text url = site.url("/playlist/12");
  Text raw = "untouched";
  EXPECT_EQ(fetchPage(url, 0, "", nullptr, "", "", 0, &raw), "");
  EXPECT_EQ(raw, "untouched");
  ASSERT_EQ(site.log().entries().size(), 1u);
  EXPECT_EQ(site.log().entries()[0].bodyBytes, 300u);

  useFault("videoinfo=close-after-40");
  Text info = site.url("/insite/get-video-info?flex=true&videoId=1001");
  Text headers = "untouched";
  EXPECT_EQ(timedFetch(info, 0, "", "", "", "", 10, &headers), "");
  // Whole, the same answers are taken.
  site.setKnobs({});
  url = site.url("/playlist/12");
  EXPECT_NE(fetchPage(url, 0, "", nullptr, "", "", 0, &raw), "");
  info = site.url("/insite/get-video-info?flex=true&videoId=1001");
  EXPECT_NE(timedFetch(info, 0, "", "", "", "", 10, &headers), "");
}

// A box opened by a timer while the caller waits keeps it away past the limit. An answer that came
// in time is the answer; one that came after the limit, or no answer (WinInet's time-out at the
// limit leaves an empty result), is a time-out.
void CALLBACK nestedModalLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  testsupport::pumpFor(2500);
}

TEST(TimedFetchLateCaller, AnAnswerThatCameInTimeIsTheAnswer) {
  ScriptedServer server;
  server.answer("/prompt", {.body = "in time"});
  server.answer("/late", {.body = "too late", .delayMs = 1500});
  server.answer("/silent", {.neverAnswer = true});
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {{"/prompt", "in time"}, {"/late", nullptr}, {"/silent", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Text url = server.url(c.path);
    Text headers = "untouched";
    ASSERT_NE(SetTimer(nullptr, 0, 50, nestedModalLoop), 0u);
    const ByteSet body = timedFetch(url, 0, "", "", "", "", 1, &headers);
    if (c.expected) {
      EXPECT_EQ(body, c.expected);
      EXPECT_TRUE(headers.starts_with("HTTP/1.1 200")) << headers;
    } else {
      EXPECT_EQ(body, timeOutMessage);
      EXPECT_EQ(headers, "untouched");
    }
  }
}

// The page fetch counts the same way: a box open inside its wait does not throw away a page that
// came in time.
TEST(FetchPageLateCaller, APageThatCameInTimeIsThePage) {
  ScriptedServer server;
  // The answer comes while the box is open, well within the limit.
  server.answer("/prompt", {.body = "in time", .delayMs = 200});
  server.answer("/late", {.body = "too late", .delayMs = 1500});
  setPageFetchLimitForTest(1000);
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {{"/prompt", "in time"}, {"/late", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Text url = server.url(c.path);
    Text headers;
    ASSERT_NE(SetTimer(nullptr, 0, 50, nestedModalLoop), 0u);
    EXPECT_EQ(fetchPage(url, 0, "", nullptr, "", "", 0, &headers), c.expected);
    EXPECT_EQ(headers.starts_with("HTTP/1.1 200"), *c.expected != 0) << headers;
  }
  setPageFetchLimitForTest(0);
}

}  // namespace

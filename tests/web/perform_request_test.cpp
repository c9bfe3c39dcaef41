// The request thread's routine against the real WinInet and a loopback server: what goes on the
// wire, what comes back in the block.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <cstdio>

#include "support/scripted_server.h"
#include "web/http_request.h"
#include "web/request_plan.h"
#include "web_test_util.h"

using testsupport::ScriptedAnswer;
using testsupport::ScriptedServer;
using webtest::headerValues;

namespace {

// A null name asks for the cookies of the address as a whole, and the flag adds the HttpOnly ones,
// which WinInet otherwise leaves out. A failed call, also one for an address without cookies,
// gives an empty string.
std::string storedCookies(const std::string& url) {
  char buffer[4096] = {};
  DWORD size = sizeof buffer;
  return InternetGetCookieExA(url.c_str(), nullptr, buffer, &size, INTERNET_COOKIE_HTTPONLY,
                              nullptr)
             ? std::string(buffer)
             : std::string();
}

// The result is the request's own block read back: seven slots, with body, collected cookies and
// response headers filled in. The redirect slot still holds its word after a success; the failure
// tests below find it empty.
TEST(PerformRequest, DefaultGetSendsTheThreeDefaultLinesInOrderAndTheDefaultAgent) {
  ScriptedServer server;
  server.answer("/page", {.body = "hello"});
  const std::string url = server.url("/page?a=1");
  const auto slots = webtest::perform(webtest::block(url));
  ASSERT_EQ(slots.size(), 7u);
  EXPECT_EQ(slots[fetchSlot::body], "hello");
  EXPECT_EQ(slots[fetchSlot::collectedCookies], "");
  EXPECT_TRUE(slots[fetchSlot::responseHeaders].starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(slots[fetchSlot::redirect], followRedirectsWord);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const HttpRequest& r = requests[0];
  EXPECT_EQ(r.requestLine, "GET /page?a=1 HTTP/1.1");
  EXPECT_EQ(headerValues(r, "User-Agent"), std::vector<std::string>{std::string(defaultAgent)});
  // The three default lines arrive once each, in this order.
  const auto names = webtest::headerNames(r);
  // A missing name gives names.size(). As the three positions must rise strictly and the last must
  // lie below the size, the checks prove that the lines are present as well as in order.
  const auto at = [&](const char* n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  EXPECT_LT(at("Accept"), at("Referer"));
  EXPECT_LT(at("Referer"), at("Accept-Language"));
  EXPECT_LT(at("Accept-Language"), static_cast<long long>(names.size()));
  EXPECT_EQ(headerValues(r, "Accept"), std::vector<std::string>{std::string(defaultAccept)});
  EXPECT_EQ(headerValues(r, "Referer"), std::vector<std::string>{url});
  EXPECT_EQ(headerValues(r, "Accept-Language"), std::vector<std::string>{"zh-cn"});
}

// Two entries of the header text steer the request: a User-Agent line replaces the default agent
// instead of joining it, and RefererNo suppresses the Referer line and must not reach the server
// itself.
TEST(PerformRequest, UserAgentLineAndRefererNoShapeTheWire) {
  ScriptedServer server;
  server.answer("/p", {.body = "x"});
  webtest::perform(
      webtest::block(server.url("/p"), "GET", "User-Agent: QvAgent/2.0\r\nRefererNo\r\n"));
  const auto r = server.requests().at(0);
  EXPECT_EQ(headerValues(r, "User-Agent"), std::vector<std::string>{"QvAgent/2.0"});
  EXPECT_TRUE(headerValues(r, "Referer").empty());
  for (const std::string& line : r.headerLines)
    EXPECT_EQ(line.find("RefererNo"), std::string::npos) << line;
}

// The body goes out byte for byte: the percent signs are not encoded again, and Content-Length
// counts the 18 bytes as written. The form's content type is added although the caller gave no
// headers.
TEST(PerformRequest, PostSendsBodyWithFormHeadersAndCookieLine) {
  ScriptedServer server;
  server.answer("/form", {.body = "posted"});
  const std::string body = "name=%E4%B8%AD&x=1";
  const auto slots =
      webtest::perform(webtest::block(server.url("/form"), "POST", "", body, "sid=42"));
  EXPECT_EQ(slots.at(fetchSlot::body), "posted");
  const auto r = server.requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, body);
  EXPECT_EQ(headerValues(r, "Content-Type"),
            std::vector<std::string>{"application/x-www-form-urlencoded"});
  EXPECT_EQ(headerValues(r, "Content-Length"),
            std::vector<std::string>{std::to_string(body.size())});
  EXPECT_EQ(headerValues(r, "Cookie"), std::vector<std::string>{"sid=42"});
}

// The failure path empties the result and the redirect slot but leaves the inputs (verb, headers,
// cookies) as they were. An empty redirect slot thus tells a failure from a page that is merely
// empty.
TEST(PerformRequest, UnknownVerbSendsNothingAndTakesTheFailurePath) {
  ScriptedServer server;
  server.answer("/p", {.body = "x"});
  FetchRequest request = webtest::block(server.url("/p"), "DELETE", "X: 1\r\n", "", "c=1");
  const auto slots = webtest::perform(request);
  ASSERT_EQ(slots.size(), 7u);
  EXPECT_EQ(slots[fetchSlot::body], "");
  EXPECT_EQ(slots[fetchSlot::redirect], "");
  EXPECT_EQ(slots[fetchSlot::verb], "DELETE");
  EXPECT_EQ(slots[fetchSlot::headers], "X: 1\r\n");
  EXPECT_EQ(slots[fetchSlot::cookies], "c=1");
  // That nothing arrives cannot be waited for; the pause gives a request sent by mistake time to
  // be recorded.
  Sleep(100);
  EXPECT_TRUE(server.requests().empty());
}

TEST(PerformRequest, SetCookieLinesAreCollectedAndStored) {
  ScriptedServer server;
  server.answer("/login",
                {.headerLines = {"Set-Cookie: qvsid=abc123; path=/",
                                 "Set-Cookie: qvlang=zh; path=/; HttpOnly", "Set-Cookie: qvbare=1"},
                 .body = "ok"});
  // Each line is cut after its first ";", so "qvsid=abc123; path=/" gives "qvsid=abc123;". The
  // third line has none and adds a bare ";", hence the two at the end, while the cookie store
  // still gets qvbare=1.
  const auto slots = webtest::perform(webtest::block(server.url("/login")));
  // A line without ";" gives ";" alone.
  EXPECT_EQ(slots.at(fetchSlot::collectedCookies), "qvsid=abc123;qvlang=zh;;");
  const std::string jar = storedCookies("http://127.0.0.1/");
  EXPECT_NE(jar.find("qvsid=abc123"), std::string::npos) << jar;
  EXPECT_NE(jar.find("qvlang=zh"), std::string::npos) << jar;  // an HttpOnly cookie is kept too
  EXPECT_NE(jar.find("qvbare=1"), std::string::npos) << jar;
}

TEST(PerformRequest, CookiesSurviveAHeaderBlockLargerThan2048Bytes) {
  ScriptedServer server;
  // The padding comes first and pushes both cookies past byte 3000, so they are found only if the
  // whole header block is read. The second has no ";" and gives the bare one at the end of
  // "big=1;;".
  ScriptedAnswer answer{.headerLines = {"X-Padding: " + std::string(3000, 'p'),
                                        "Set-Cookie: big=1; path=/", "Set-Cookie: bigger=2"},
                        .body = "body"};
  server.answer("/big", answer);
  const auto slots = webtest::perform(webtest::block(server.url("/big")));
  EXPECT_EQ(slots.at(fetchSlot::body), "body");
  EXPECT_GT(slots.at(fetchSlot::responseHeaders).size(), 3000u);
  EXPECT_NE(slots.at(fetchSlot::responseHeaders).find("Set-Cookie: bigger=2"), std::string::npos);
  EXPECT_EQ(slots.at(fetchSlot::collectedCookies), "big=1;;");
}

TEST(PerformRequest, RedirectsAreFollowedOnlyWhenAsked) {
  ScriptedServer server;
  server.answer(
      "/from",
      {.status = 302, .reason = "Found", .headerLines = {"Location: /to"}, .body = "moved"});
  server.answer("/to", {.body = "arrived"});
  EXPECT_EQ(webtest::perform(webtest::block(server.url("/from"))).at(fetchSlot::body), "arrived");
  EXPECT_EQ(server.requests().size(), 2u);

  // Empties the record so that the count below is of the second run alone: 1 means that /to was
  // not asked for.
  server.server().clearRequests();
  FetchRequest request = webtest::block(server.url("/from"));
  // With a word other than the one for following, the 302 itself is the answer, with its own body
  // and headers.
  request[fetchSlot::redirect] = "假";
  const auto slots = webtest::perform(request);
  EXPECT_EQ(slots.at(fetchSlot::body), "moved");
  EXPECT_TRUE(slots.at(fetchSlot::responseHeaders).starts_with("HTTP/1.1 302 Found\r\n"));
  EXPECT_EQ(server.requests().size(), 1u);
}

// A body cut before its Content-Length is a failed request: a cut video-info answer names fewer
// links and would pass for the whole list.
TEST(PerformRequest, ConnectionCutInTheBodyIsAFailedRequest) {
  ScriptedServer server;
  // The second part comes 50 ms after the first, so the cut falls when part of the body may
  // already have been read; even so the body slot must end up empty, not half filled.
  server.answer(
      "/cut",
      {.body = "first half ", .slowParts = {"second"}, .partDelayMs = 50, .cutAfterBody = true});
  const auto slots = webtest::perform(webtest::block(server.url("/cut")));
  EXPECT_EQ(slots.at(fetchSlot::body), "");
  EXPECT_EQ(slots.at(fetchSlot::redirect), "");
}

TEST(PerformRequest, LargeBodyArrivesWhole) {
  ScriptedServer server;
  std::string big;
  for (int i = 0; i < 50000; ++i) big += static_cast<char>('a' + i % 26);
  // Code that treated the body as a C string would stop at this zero byte and return 100 bytes of
  // the 50000.
  big[100] = '\0';
  server.answer("/large", {.body = big});
  EXPECT_EQ(webtest::perform(webtest::block(server.url("/large"))).at(fetchSlot::body), big);
}

TEST(PerformRequest, MissingSlotsAreEmptyExtraSlotsDroppedUnreadableBlockLeftAlone) {
  ScriptedServer server;
  server.answer("/p", {.body = "x"});
  MemoryFileHandle file = createMemoryFile();
  // Two slots, address and verb, are enough: the others are read as empty, the default Referer is
  // still sent, and the block written back has the full seven.
  ASSERT_TRUE(file->write(*encodeSlots({server.url("/p"), "GET"})));
  performRequest(*file, 5000);
  auto slots = readFetchRequest(*file);
  ASSERT_TRUE(slots);
  ASSERT_EQ(slots->size(), 7u);
  EXPECT_EQ((*slots)[fetchSlot::body], "x");
  EXPECT_EQ(headerValues(server.requests().at(0), "Referer").size(), 1u);
  EXPECT_EQ((*slots)[fetchSlot::redirect], "");  // an empty redirect slot is not "真"

  // Nine slots are two too many. Slots 0 and 1 are overwritten with a usable address and verb so
  // that the request can run; the result must be back at seven.
  std::vector<ByteSet> nine(9, "extra");
  nine[0] = server.url("/p");
  nine[1] = "GET";
  ASSERT_TRUE(file->write(*encodeSlots(nine)));
  performRequest(*file, 5000);
  EXPECT_EQ(readFetchRequest(*file)->size(), 7u);

  // These bytes do not decode into slots, so there is no request to run and no place for a result;
  // the storage must read back unchanged.
  ASSERT_TRUE(file->write("\x05\x00\x00"));
  performRequest(*file, 5000);
  EXPECT_EQ(file->read(), "\x05\x00\x00");
}

TEST(PerformRequest, RefusedConnectionGivesEmptyBody) {
  unsigned short port;
  {
    ScriptedServer closed;
    port = closed.server().port();
  }
  // A refused connection still yields the seven slots, so callers can index the result without
  // asking first whether the request worked.
  const auto slots = webtest::perform(
      webtest::block("http://127.0.0.1:" + std::to_string(port) + "/nothing-listens"));
  ASSERT_EQ(slots.size(), 7u);
  EXPECT_EQ(slots[fetchSlot::body], "");
  EXPECT_EQ(slots[fetchSlot::responseHeaders], "");
}

TEST(FetchRequestStorage, SlotsRoundTripAndDamagedStorageIsRejected) {
  // The entries try the length handling: an empty slot, one with a zero byte inside, one of 70000
  // bytes, more than a 16-bit length can hold, and a double-byte character.
  const std::vector<ByteSet> slots{"", std::string("a\0b", 3), std::string(70000, 'z'), "真"};
  const auto stored = encodeSlots(slots);
  ASSERT_TRUE(stored);
  EXPECT_EQ(decodeSlots(*stored), slots);
  // One missing byte rejects the whole storage instead of giving a last slot that is silently
  // shorter.
  EXPECT_FALSE(decodeSlots(stored->substr(0, stored->size() - 1)));
  EXPECT_FALSE(decodeSlots(""));
  // No slots at all is a valid list and differs from empty storage, which the line above rejects;
  // the encoded form of an empty list is therefore not empty.
  EXPECT_EQ(decodeSlots(*encodeSlots({})), std::vector<ByteSet>{});
}

}  // namespace

namespace {

TEST(PerformRequest, WireTimeOutEndsARequestToASilentServer) {
  ScriptedServer server;
  server.answer("/silent", {.neverAnswer = true});
  MemoryFileHandle file = createMemoryFile();
  ASSERT_TRUE(writeFetchRequest(*file, webtest::block(server.url("/silent"))));
  const ULONGLONG start = GetTickCount64();
  // The second argument is the time-out in milliseconds. The bound of 5000 below is loose on
  // purpose: it proves that the silent server does not hold the thread, and the printed figure
  // shows the real time.
  performRequest(*file, 1000);
  const ULONGLONG elapsed = GetTickCount64() - start;
  std::printf("[ figure   ] a 1000 ms wire time-out ended the silent request after %llu ms\n",
              elapsed);
  EXPECT_LT(elapsed, 5000u);
  EXPECT_EQ(readFetchRequest(*file)->at(fetchSlot::body), "");
}

}  // namespace

// The request choices made before anything goes on the wire: headers, agent, port, flags, proxy.
#include "web/request_plan.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include "web_test_util.h"

namespace {

// The default Referer repeats the request's own URL, so expected header blocks are built from this
// value. It has no written port and carries a query, which must stay part of the object.
const std::string url = "http://www.example.test/mv/123?x=1";
const std::string acceptLine = "Accept: " + std::string(defaultAccept) + "\r\n";
const std::string languageLine = "Accept-Language: zh-cn\r\n";

TEST(RequestPlan, EmptyGetGetsExactlyTheThreeDefaultLinesAndTheDefaultAgent) {
  const RequestPlan plan = planRequest(webtest::block(url));
  // The whole block is compared, so the order counts too: Accept, Referer, Accept-Language. No
  // empty line closes the block here, unlike the plans that carry cookie text.
  EXPECT_EQ(plan.headers, acceptLine + "Referer: " + url + "\r\n" + languageLine);
  EXPECT_EQ(plan.agent, defaultAgent);
  EXPECT_EQ(plan.verb, "GET");
  EXPECT_EQ(plan.host, "www.example.test");
  EXPECT_EQ(plan.object, "/mv/123?x=1");
  EXPECT_EQ(plan.port, 80);
  EXPECT_FALSE(plan.secure);
  EXPECT_TRUE(plan.proxy.empty());
  EXPECT_TRUE(plan.sends);
  EXPECT_EQ(plan.flags, static_cast<unsigned long>(INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE |
                                                   INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS));
}

// Given lines come first, and each default that is not suppressed is appended in its fixed order.
// In the second row "accept" suppresses the Accept line, but "Accept-Language" is not found in the
// text, so that default is still added.
TEST(RequestPlan, DefaultHeaderTestsAreSubstringTestsIgnoringCase) {
  struct Case {
    // In the last two rows the word RefererNo in any case is itself cut from the text and no
    // Referer is added. Only the word goes: a line break after it stays, which is why one expected
    // block begins with "\r\n".
    std::string given, expected;
  } cases[] = {
      // "Accept" is found inside "Accept-Language": no Accept line.
      {"Accept-Language: en\r\n", "Accept-Language: en\r\nReferer: " + url + "\r\n"},
      {"accept: */*\r\n", "accept: */*\r\nReferer: " + url + "\r\n" + languageLine},
      // "Referer" anywhere, even in another header's value, suppresses the default referer.
      {"X-Note: no referer here\r\n", "X-Note: no referer here\r\n" + acceptLine + languageLine},
      {"RefererNo\r\n", "\r\n" + acceptLine + languageLine},
      {"X-A: 1\r\nrefererno", "X-A: 1\r\n" + acceptLine + languageLine},
  };
  for (const Case& c : cases)
    EXPECT_EQ(planRequest(webtest::block(url, "GET", c.given)).headers, c.expected) << c.given;
}

TEST(RequestPlan, UserAgentLineBecomesTheAgentAndStaysInTheHeaders) {
  // The lower-case name and the extra blanks are deliberate: the name must match in any case, and
  // the agent must come out trimmed.
  const std::string given = "X-A: 1\r\nuser-agent:   Qv/1.0 (test)  \r\nX-B: 2\r\n";
  const RequestPlan plan = planRequest(webtest::block(url, "GET", given));
  EXPECT_EQ(plan.agent, "Qv/1.0 (test)");
  // Only the front is compared because defaults follow; the given lines keep their own spacing,
  // including the blanks trimmed from the agent.
  EXPECT_EQ(plan.headers.substr(0, given.size()), given);
}

TEST(RequestPlan, SchemeAtTheStartInAnyCaseDecidesTlsAndTheWrittenPortIsKept) {
  // These are the flags of a block request without cookie text that follows redirects; the page
  // planner sets only the reload flag.
  constexpr unsigned long requestFlags =
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  struct Case {
    std::string url;
    bool secure;
    std::string host;
    int port;
    std::string object;
  } cases[] = {
      {"HTTPS://h:8443/a", true, "h", 8443, "/a"},
      {"https://h/a", true, "h", 443, "/a"},
      {"http://h:8080/?u=https://x", false, "h", 8080, "/?u=https://x"},
      {"Http://H/p?q=1", false, "h", 80, "/p?q=1"},
      {"https://h:80/", true, "h", 80, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const unsigned long tls = c.secure ? INTERNET_FLAG_SECURE : 0;
    const RequestPlan block = planRequest(webtest::block(c.url));
    // The bool selects POST; after it come the proxy, the extra headers and the body. Both
    // planners must read the same address parts from one URL.
    const RequestPlan page = planPageRequest(c.url, false, "", "", "", "");
    for (const RequestPlan* plan : {&block, &page}) {
      EXPECT_EQ(plan->secure, c.secure);
      EXPECT_EQ(plan->host, c.host);
      EXPECT_EQ(plan->port, c.port);
      EXPECT_EQ(plan->object, c.object);
    }
    // The same reload and cache flags over TLS as over http: only the secure flag is added.
    EXPECT_EQ(block.flags, requestFlags | tls);
    EXPECT_EQ(page.flags, static_cast<unsigned long>(INTERNET_FLAG_RELOAD) | tls);
    // Cookie text that is not blank brings in NO_COOKIES, which keeps WinInet from adding stored
    // cookies of its own to the request.
    FetchRequest noRedirect = webtest::block(c.url, "GET", "", "", "c=1");
    // This replaces the followRedirectsWord that block() puts in the slot, so NO_AUTO_REDIRECT is
    // expected below.
    noRedirect[fetchSlot::redirect] = "假";
    EXPECT_EQ(planRequest(noRedirect).flags,
              requestFlags | tls | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT);
  }
}

TEST(RequestPlan, CookieTextAndRedirectSlotSetTheFlags) {
  FetchRequest request = webtest::block(url, "GET", "", "", "  a=1; b=2 ");
  request[fetchSlot::redirect] = "假";
  const RequestPlan plan = planRequest(request);
  EXPECT_EQ(plan.flags,
            static_cast<unsigned long>(INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE |
                                       INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                       INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS));
  // The cookie text is not trimmed: one blank belongs to "Cookie: " and two come from the given
  // text, which makes three. An empty line then ends the block.
  EXPECT_TRUE(plan.headers.ends_with("Cookie:   a=1; b=2 \r\n\r\n"));
  // Blank cookie text: no NO_COOKIES flag, but the line is still sent as given.
  EXPECT_FALSE(planRequest(webtest::block(url, "GET", "", "", "  ")).flags &
               INTERNET_FLAG_NO_COOKIES);
}

TEST(RequestPlan, PostAddsFormHeadersUnlessGivenAndCarriesTheBody) {
  const RequestPlan plan = planRequest(webtest::block(url, "POST", "", "a=1&b=中", "k=v"));
  // The length counts bytes, not characters: "a=1&b=" is 6 and the Chinese character takes 2 in
  // this text's encoding, giving 8. The form lines follow the defaults, and the cookie line comes
  // last.
  EXPECT_EQ(plan.headers,
            acceptLine + "Referer: " + url + "\r\n" + languageLine +
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 8\r\n"
                "Cookie: k=v\r\n\r\n");
  EXPECT_EQ(plan.body, "a=1&b=中");
  // Each form line is judged on its own: the given content type, matched in any case, suppresses
  // only that default, and the length of "xyz" is still added.
  const RequestPlan given =
      planRequest(webtest::block(url, "POST", "content-type: text/plain\r\n", "xyz"));
  EXPECT_EQ(given.headers, "content-type: text/plain\r\n" + acceptLine + "Referer: " + url +
                               "\r\n" + languageLine + "Content-Length: 3\r\n");
  // An empty body adds neither line.
  EXPECT_EQ(planRequest(webtest::block(url, "POST")).headers,
            planRequest(webtest::block(url)).headers);
}

TEST(RequestPlan, UnknownVerbSendsNothing) {
  EXPECT_FALSE(planRequest(webtest::block(url, "PUT")).sends);
  // Verbs are compared with case, so "get" is as unknown as "PUT".
  EXPECT_FALSE(planRequest(webtest::block(url, "get")).sends);
}

TEST(RequestPlan, ProxyGoesIntoTheSessionsProxyList) {
  FetchRequest request = webtest::block(url);
  request[fetchSlot::proxy] = "10.0.0.1:3128";
  // In WinInet's proxy list the "http=" prefix names the protocol that the proxy serves.
  EXPECT_EQ(planRequest(request).proxy, "http=10.0.0.1:3128");
  // The page planner also drops the blanks around the colon, so trimming the two ends alone would
  // not pass.
  EXPECT_EQ(planPageRequest(url, false, " 10.0.0.1 : 3128 ", "", "", "").proxy,
            "http=10.0.0.1:3128");
  // A blank proxy must give an empty string; a bare "http=" would be a list entry without a
  // server.
  EXPECT_EQ(planPageRequest(url, false, "   ", "", "", "").proxy, "");
}

TEST(RequestPlan, PageFetchUsesItsOwnAgentFlagsPortAndMarkers) {
  const std::string secureUrl = "https://secure.test/a";
  const RequestPlan plan = planPageRequest(secureUrl, false, "", "", "", "");
  EXPECT_EQ(plan.agent, pageAgent);
  EXPECT_EQ(plan.flags, static_cast<unsigned long>(INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE));
  EXPECT_EQ(plan.port, 443);
  EXPECT_EQ(plan.headers, acceptLine + "Referer: " + secureUrl + "\r\n" + languageLine);
  // The markers carry the colon and blank: "Accept-Language: " alone does not count as "Accept: ",
  // and there is no "RefererNo" rule.
  EXPECT_EQ(planPageRequest(url, false, "", "Accept-Language: en\r\nRefererNo\r\n", "", "").headers,
            "Accept-Language: en\r\nRefererNo\r\n" + acceptLine + "Referer: " + url + "\r\n");
  // POST always adds both form lines (even when given) when the body is not empty.
  EXPECT_EQ(planPageRequest(url, true, "", "Content-Length: 9\r\n", "abcd", "").headers,
            "Content-Length: 9\r\n" + acceptLine + "Referer: " + url + "\r\n" + languageLine +
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4\r\n");
}

}  // namespace

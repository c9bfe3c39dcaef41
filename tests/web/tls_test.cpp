// Requests over TLS against the demo site behind its TLS front: a trusted port on an explicit port
// number, and a self-signed one that must be refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "site/demo_site.h"
#include "support/scripted_server.h"
#include "support/tls_front.h"
#include "web/http_request.h"
#include "web/secure_failures.h"

namespace {

class Tls : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site.start());
    front = std::make_unique<testsupport::TlsFront>(site.port());
    // No TLS site is a failure, never a skip: these requests would otherwise never be tried.
    ASSERT_EQ(front->failure(), "");
  }
  demosite::DemoSite site;
  std::unique_ptr<testsupport::TlsFront> front;
};

TEST_F(Tls, APageComesOverTlsFromTheWrittenPort) {
  Text url = "HTTPS://127.0.0.1:" + std::to_string(front->port()) + "/video/1001";
  const ByteSet page = fetchPage(url);
  EXPECT_NE(page.find("og:title"), ByteSet::npos) << page;
  ASSERT_EQ(site.log().entries().size(), 1u);
  EXPECT_EQ(site.log().entries()[0].target, "/video/1001");
  EXPECT_GE(front->counts()["tls_handshakes"], 1);
}

TEST_F(Tls, ASelfSignedCertificateIsRefused) {
  Text url = "https://127.0.0.1:" + std::to_string(front->untrustedPort()) + "/video/1001";
  EXPECT_EQ(fetchPage(url), "");
  EXPECT_TRUE(site.log().entries().empty());
  // One handshake, not retried; nothing of the request reached the site.
  EXPECT_EQ(front->counts()["untrusted"], 1);
}

// Redirects over TLS: on to https (relative or absolute) they are followed; to plain http the
// request is never sent and the refusal is noted for the host; from http to https is followed.
TEST(TlsRedirects, OnlyTowardsTlsAreFollowed) {
  testsupport::ScriptedServer server;
  const unsigned short backendPort = server.port();
  testsupport::TlsFront front(backendPort);
  ASSERT_EQ(front.failure(), "");
  server.answer(
      "/down",
      {.status = 302, .reason = "Found", .headerLines = {"Location: " + server.url("/plain")}});
  server.answer("/plain", {.body = "PLAIN"});
  server.answer("/hop", {.status = 302, .reason = "Found", .headerLines = {"Location: /secure"}});
  server.answer("/up", {.status = 301,
                        .reason = "Moved",
                        .headerLines = {"Location: " + front.origin() + "/secure"}});
  server.answer("/secure", {.body = "SECURE"});
  server.answer("/dir/rel", {.status = 302, .reason = "Found", .headerLines = {"Location: next"}});
  server.answer("/dir/next", {.body = "NEXT"});
  const auto paths = [&server] {
    std::string seen;
    for (const HttpRequest& request : server.requests()) seen += request.path() + " ";
    return seen;
  };

  Text url = front.origin() + "/down";
  EXPECT_EQ(fetchPage(url), "");
  EXPECT_EQ(paths(), "/down ");
  EXPECT_EQ(secureFailure("127.0.0.1"), SecureFailure::redirectToHttp);
  forgetSecureFailure("127.0.0.1");

  url = front.origin() + "/hop";
  EXPECT_EQ(fetchPage(url), "SECURE");
  url = server.url("/up");
  EXPECT_EQ(fetchPage(url), "SECURE");
  EXPECT_EQ(paths(), "/down /hop /secure /up /secure ");
  // A reference relative to the request's folder stays on TLS.
  url = front.origin() + "/dir/rel";
  EXPECT_EQ(fetchPage(url), "NEXT");
  EXPECT_EQ(secureFailure("127.0.0.1"), SecureFailure::none);
}

// A POST answered with 303 (or 301, 302) goes on as a GET without its body; 307 repeats the POST.
TEST(TlsRedirects, APostGoesOnAsTheRedirectSays) {
  testsupport::ScriptedServer server;
  testsupport::TlsFront front(server.port());
  ASSERT_EQ(front.failure(), "");
  server.answer("/see",
                {.status = 303, .reason = "See Other", .headerLines = {"Location: /result"}});
  server.answer(
      "/again",
      {.status = 307, .reason = "Temporary Redirect", .headerLines = {"Location: /result"}});
  server.answer("/result", {.body = "RESULT"});
  struct Row {
    const char* path;
    const char* method;
    const char* body;
  };
  for (const Row& row : {Row{"/see", "GET", ""}, Row{"/again", "POST", "a=1"}}) {
    SCOPED_TRACE(row.path);
    const std::size_t before = server.requests().size();
    Text url = front.origin() + row.path;
    EXPECT_EQ(fetchPage(url, {.method = 1, .body = "a=1"}), "RESULT");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].method, "POST");
    EXPECT_EQ(requests[before + 1].path(), "/result");
    EXPECT_EQ(requests[before + 1].method, row.method);
    EXPECT_EQ(requests[before + 1].body, row.body);
    EXPECT_EQ(requests[before + 1].header("Content-Length"), *row.body ? "3" : "");
  }
}

}  // namespace

// Downloads over TLS from the demo site behind its TLS front, on an explicit port number.
#include <gtest/gtest.h>

#include <memory>

#include "download_manager_fixture.h"
#include "support/scripted_server.h"
#include "support/tls_front.h"

using demosite::LinkKind;
namespace ids = demosite::ids;

namespace {

class TlsDownload : public DownloadManagerTest {
 protected:
  void SetUp() override {
    DownloadManagerTest::SetUp();
    front = std::make_unique<testsupport::TlsFront>(site.port());
    // No TLS site is a failure, never a skip.
    ASSERT_EQ(front->failure(), "");
  }
  std::string secureMedia(unsigned short port, int id, LinkKind kind) const {
    return "https://127.0.0.1:" + std::to_string(port) + demosite::mediaPath(id, kind);
  }
  std::unique_ptr<testsupport::TlsFront> front;
};

TEST_F(TlsDownload, ATransferCutOverTlsContinuesWithARangeAndEndsByteExact) {
  useFault("media:1001=cut-at-0.4x1");
  const std::string target = folder.file("加密续传.flv");
  const long long size = sizeOf(ids::allKinds, LinkKind::hd);
  const DownloadOutcome outcome =
      runTask(taskFor(secureMedia(front->port(), ids::allKinds, LinkKind::hd), target));
  EXPECT_EQ(outcome.result, DownloadResult::ok);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::allKinds, LinkKind::hd));
  const auto requests = mediaRequests();
  ASSERT_EQ(requests.size(), 2u);
  const auto cut = static_cast<unsigned long long>(size * 0.4);
  EXPECT_EQ(requests[0].bodyBytes, cut);
  EXPECT_EQ(requests[1].range, dltest::rangeFrom(cut));
  EXPECT_EQ(requests[1].status, 206);
  EXPECT_GE(front->counts()["tls_handshakes"], 1);
}

TEST_F(TlsDownload, AnUntrustedCertificateEndsTheTaskAtOnceAndSaysSo) {
  const std::string target = folder.file("不可信.flv");
  const DownloadOutcome outcome =
      runTask(taskFor(secureMedia(front->untrustedPort(), ids::allKinds, LinkKind::hd), target));
  EXPECT_EQ(outcome.result, DownloadResult::connectFailed);
  EXPECT_EQ(outcome.detail, 12045);
  EXPECT_EQ(downloadResultText(outcome), "证书无效");
  // One attempt: one connection, no retry.
  EXPECT_EQ(front->counts()["untrusted"], 1);
  EXPECT_TRUE(site.log().entries().empty());
  EXPECT_FALSE(dltest::fileExists(target));
}

// The site's links are plain http and its media moved to https: the download follows the 301 and
// the bytes come over TLS; a transfer cut there continues with a range, through the same 301.
TEST_F(TlsDownload, APlainLinkSentOnToHttpsDownloadsOverTls) {
  demosite::SiteKnobs knobs = site.knobs();
  knobs.secureMediaOrigin = front->origin();
  site.setKnobs(knobs);
  useFault("media:1001=cut-at-0.4x1");
  const std::string target = folder.file("转到加密.flv");
  const DownloadOutcome outcome = runTask(taskFor(media(ids::allKinds, LinkKind::hd), target));
  EXPECT_EQ(outcome.result, DownloadResult::ok);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::allKinds, LinkKind::hd));
  const std::string secureHost = "127.0.0.1:" + std::to_string(front->port());
  const auto requests = mediaRequests();
  ASSERT_EQ(requests.size(), 4u);
  const auto cut = static_cast<unsigned long long>(sizeOf(ids::allKinds, LinkKind::hd) * 0.4);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(requests[i].status, 301);
    EXPECT_NE(requests[i].host, secureHost);
  }
  EXPECT_EQ(requests[1].host, secureHost);
  EXPECT_EQ(requests[1].bodyBytes, cut);
  EXPECT_EQ(requests[3].host, secureHost);
  EXPECT_EQ(requests[3].range, dltest::rangeFrom(cut));
  EXPECT_EQ(requests[3].status, 206);
  EXPECT_GE(front->counts()["tls_handshakes"], 1);
}

// A secure address sent on to plain http: the answer is refused, nothing is written, and it is
// told; one attempt.
TEST_F(TlsDownload, ARedirectFromHttpsToHttpIsRefused) {
  testsupport::ScriptedServer server;
  const unsigned short backendPort = server.port();
  testsupport::TlsFront redirecting(backendPort);
  ASSERT_EQ(redirecting.failure(), "");
  server.answer("/m.flv", {.status = 302,
                           .reason = "Found",
                           .headerLines = {"Location: " + media(ids::allKinds, LinkKind::hd)}});
  const std::string target = folder.file("跳转.flv");
  const DownloadOutcome outcome = runTask(taskFor(redirecting.origin() + "/m.flv", target));
  EXPECT_EQ(outcome.result, DownloadResult::connectFailed);
  EXPECT_EQ(downloadResultText(outcome), "已拒绝从 https 转到 http 的跳转");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(dltest::fileExists(target));
}

}  // namespace

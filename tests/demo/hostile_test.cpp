// The demo site's hostile answers through real HTTP: an endless page, a dripping page and a page
// with a line that makes a lazy pattern scan for ever.
#include <gtest/gtest.h>

#include <windows.h>

#include "demo/http_get.h"
#include "site/demo_site.h"
#include "site/media.h"
#include "site/pages.h"

using namespace demosite;
using namespace demotest;

namespace {

TEST(DemoHostileKnobs, RuleTexts) {
  // The two numbers belong to different actions, and the one that does not apply stays 0. The
  // count in the last text has no column and is checked through the text written back.
  const struct {
    const char* text;
    FaultAction action;
    int dripEveryMs;
    unsigned long long hostileBytes;
  } cases[] = {
      {"page=endless", FaultAction::endless, 0, 0},
      {"playlist=drip-3000", FaultAction::drip, 3000, 0},
      {"playlist=hostile-15728640x1", FaultAction::hostile, 0, 15728640},
  };
  for (const auto& c : cases) {
    const auto rule = parseFaultRule(c.text);
    ASSERT_TRUE(rule) << c.text;
    EXPECT_EQ(rule->action, c.action) << c.text;
    EXPECT_EQ(rule->dripEveryMs, c.dripEveryMs) << c.text;
    EXPECT_EQ(rule->hostileBytes, c.hostileBytes) << c.text;
    EXPECT_EQ(faultRuleText(*rule), c.text);
  }
  for (const char* text : {"media=chunked", "page=chunked-cut-100x1"}) {
    const auto rule = parseFaultRule(text);
    ASSERT_TRUE(rule) << text;
    EXPECT_EQ(rule->action, FaultAction::chunked);
    EXPECT_EQ(faultRuleText(*rule), text);
  }
  // An action without a parameter refuses one, and the others refuse a missing, zero or
  // non-numeric value.
  for (const char* bad : {"page=endless-1", "page=drip-", "page=drip-0", "page=hostile-",
                          "page=hostile-x", "page=chunked-cut-0", "page=chunked-"})
    EXPECT_FALSE(parseFaultRule(bad)) << bad;
}

// Each test starts a site of its own. useFault replaces all knobs, so only the latest rule is in
// force, and its text must be valid because the parsed result is dereferenced unchecked.
class DemoHostileHttp : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site.start()); }
  void useFault(const char* text) {
    SiteKnobs knobs;
    knobs.faults = {*parseFaultRule(text)};
    site.setKnobs(knobs);
  }
  DemoSite site;
};

TEST_F(DemoHostileHttp, AnEndlessPageHasNoLengthAndNeverEnds) {
  useFault("page=endless");
  // The limit of 8 MiB is what ends this read, as the server goes on sending.
  const HttpResult page = httpGet(site.url("/video/1001"), {}, 8 * 1024 * 1024);
  ASSERT_TRUE(page.answered);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Length"), "");
  EXPECT_EQ(page.body.size(), 8u * 1024 * 1024) << "the page ended by itself";
  // Searching backwards from position 0 can match only there, which makes this a test for the
  // beginning.
  EXPECT_EQ(page.body.rfind(mvPage(*findDemoMv(1001)), 0), 0u) << "the page comes first";
}

TEST_F(DemoHostileHttp, ADrippingPageSendsOneByteAtATime) {
  useFault("playlist=drip-200");
  const HttpResult page = httpGet(site.url("/playlist/12"), {}, 8, 10000);
  ASSERT_TRUE(page.answered);
  // The dripping answer announces its full length, though the client leaves after eight bytes.
  EXPECT_EQ(page.header("Content-Length"),
            std::to_string(playlistPage(*findDemoPlaylist("/playlist/12")).size()));
  EXPECT_EQ(page.body, playlistPage(*findDemoPlaylist("/playlist/12")).substr(0, 8));
  // Eight bytes have seven pauses between them, so 7 * 200 = 1400 ms; 100 ms are allowed for the
  // coarse clock.
  EXPECT_GE(page.elapsedMs, 7u * 200 - 100) << "eight bytes came faster than one per 200 ms";
}

TEST_F(DemoHostileHttp, AHostilePageEndsInALineOfLeftMarkers) {
  useFault("playlist=hostile-100000");
  const HttpResult page = httpGet(site.url("/playlist/12"));
  ASSERT_TRUE(page.answered);
  const std::string usual = playlistPage(*findDemoPlaylist("/playlist/12"));
  // After the usual page come the 7 characters of "</span>", the 100000 bytes asked for and one
  // line end.
  ASSERT_EQ(page.body.size(), usual.size() + 7 + 100000 + 1);
  EXPECT_EQ(page.body.substr(0, usual.size()), usual);
  const std::string line = page.body.substr(usual.size());
  EXPECT_EQ(line.substr(0, 7), "</span>");
  // The only closing marker stands before the left markers, so a pattern starting at any of them
  // finds no end on the line.
  EXPECT_EQ(line.find("</span>", 7), std::string::npos);
  EXPECT_GT(line.find("<span name=\"videoId\">", 7), 0u);
  EXPECT_EQ(line.back(), '\n');
}

// Chunked answers carry no length; a cut one stops in the middle of a chunk, with no last chunk
// (WinInet under Wine reads that as a clean end: only a later range can tell).
TEST_F(DemoHostileHttp, AChunkedAnswerWholeOrCutInAChunk) {
  const std::string url = site.url(mediaPath(ids::plain, LinkKind::hd));
  // The expected body comes straight from the generator, not from a first download, so an error in
  // the transfer cannot hide in both.
  const std::string usual =
      mediaBytes(ids::plain, LinkKind::hd, 0,
                 static_cast<std::size_t>(mediaSize(*findDemoMv(ids::plain), LinkKind::hd)));
  useFault("media=chunked");
  const HttpResult whole = httpGet(url);
  ASSERT_TRUE(whole.answered);
  EXPECT_EQ(whole.header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(whole.header("Content-Length"), "");
  EXPECT_EQ(whole.body, usual);
  EXPECT_FALSE(whole.readFailed);

  useFault("media=chunked-cut-5000");
  const HttpResult cut = httpGet(url);
  ASSERT_TRUE(cut.answered);
  // The 5000 bytes count the content without the chunk framing, and all of them must arrive before
  // the cut.
  EXPECT_EQ(cut.body, usual.substr(0, 5000));
  EXPECT_EQ(site.log().entries().back().fault, "media=chunked-cut-5000");
  // The client's view may look like a clean end, so the server's log is asked whether the answer
  // was completed.
  EXPECT_FALSE(site.log().entries().back().completed);
}

}  // namespace

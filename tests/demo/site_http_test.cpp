// The demo site through real HTTP: a DemoSite in this process, WinInet as the client.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "demo/http_get.h"
#include "demo/tool_view.h"
#include "site/demo_site.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/wait.h"

using namespace demosite;
using namespace demotest;

namespace {

// Fixture that gives each test its own DemoSite, so the knobs, fault rules and log entries of one
// test never reach the next. A test sets knobs, sends blocking requests through httpGet, and
// compares the answers with what the catalogue and the media functions compute for the same id and
// kind.
class DemoSiteHttp : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against a site that
  // did not start.
  void SetUp() override { ASSERT_TRUE(site.start()); }

  std::string videoInfoUrl(int id) const {
    return site.url("/insite/get-video-info?flex=true&videoId=" + std::to_string(id));
  }
  // Only the path selects the stream. The request goes to the site's own address, so the media
  // host names need not resolve.
  std::string mediaUrl(int id, LinkKind kind) const { return site.url(mediaPath(id, kind)); }
  // The site's own log entries so far (an entry is added when its handler is done).
  std::vector<SiteLogEntry> waitForLog(std::size_t count) {
    // A time-out is not reported: the entries present by then are returned, perhaps fewer than
    // `count`. Tests that index the result therefore assert its size first.
    testsupport::waitUntil([&] { return site.log().entries().size() >= count; }, 5000);
    return site.log().entries();
  }
  // Replaces the fault rules and keeps the other knobs, since it edits a copy of the current ones.
  // Rules from an earlier call are dropped, not added to.
  void useFaults(const std::vector<std::string>& texts) {
    SiteKnobs knobs = site.knobs();
    knobs.faults.clear();
    // Each text must be a rule that parseFaultRule accepts, because its result is dereferenced
    // directly.
    for (const auto& text : texts) knobs.faults.push_back(*parseFaultRule(text));
    site.setKnobs(knobs);
  }

  DemoSite site;
};

}  // namespace

TEST_F(DemoSiteHttp, MvPagesCarryTheirTitleInUtf8) {
  for (int id : {ids::allKinds, ids::badFileChars, ids::deviceName, ids::longTitle,
                 ids::emptyOgTitle, 2050, 3007}) {
    const DemoMv& mv = *findDemoMv(id);
    const HttpResult page = httpGet(site.url("/video/" + std::to_string(id)));
    ASSERT_EQ(page.status, 200) << id;
    EXPECT_NE(page.header("Content-Type").find("utf-8"), std::string::npos);
    // Compares the announced length with the bytes received, so a body cut short cannot pass as a
    // complete page.
    EXPECT_EQ(page.header("Content-Length"), std::to_string(page.body.size()));
    // The page holds the title in its markup form, so the expected text comes from titleMarkup.
    // For an MV flagged emptyOgTitle the tag must be empty.
    const std::string expected = mv.emptyOgTitle ? std::string() : titleMarkup(mv);
    EXPECT_EQ(cutBetween(page.body, "og:title\" content=\"", "\""), expected) << id;
    // What the tool works with after its conversion to code page 936.
    EXPECT_EQ(cutBetween(utf8ToGbkForTest(page.body), "og:title\" content=\"", "\""),
              utf8ToGbkForTest(expected));
  }
  EXPECT_EQ(utf8ToGbkForTest(
                cutBetween(httpGet(site.url("/video/1012")).body, "og:title\" content=\"", "\"")),
            "月光下的凤尾竹");
  EXPECT_EQ(httpGet(site.url("/video/9999")).status, 404);
  EXPECT_EQ(httpGet(site.url("/nothing-here")).status, 404);
}

TEST_F(DemoSiteHttp, VideoInfoOfEveryMvHoldsExactlyItsLinks) {
  // Walks the whole catalogue, so an MV added there is covered without a change here.
  for (const DemoMv& mv : demoCatalogue()) {
    const HttpResult info = httpGet(videoInfoUrl(mv.id));
    ASSERT_EQ(info.status, 200) << mv.id;
    const std::vector<std::string> found = scanLinks(info.body);
    for (std::size_t k = 0; k < 5; ++k) {
      // One index serves both arrays: allLinkKinds must keep the order of linkPrefixes, which is
      // the order of scanLinks' result.
      const LinkKind kind = allLinkKinds[k];
      EXPECT_EQ(found[k], mv.offers(kind) ? mediaLink(mv.id, kind, "velvora.test", site.port())
                                          : std::string())
          << mv.id << " " << linkPrefixes[k];
    }
  }
  // An unknown id must yield five empty strings, one per prefix, so no link of another MV may
  // appear in the answer.
  EXPECT_EQ(scanLinks(httpGet(videoInfoUrl(9999)).body), std::vector<std::string>(5));
}

TEST_F(DemoSiteHttp, PlaylistPagesNameEveryMvInOrder) {
  for (const DemoList& list : demoPlaylists()) {
    const HttpResult page = httpGet(site.url(list.path));
    ASSERT_EQ(page.status, 200) << list.path;
    const auto videoIds = allBetween(page.body, "<span name=\"videoId\">", "</span>");
    const auto titles = allBetween(page.body, "<span name=\"title\">", "</span>");
    // Both counts must match before the loop, which uses one index for the ids, the titles and the
    // list.
    ASSERT_EQ(videoIds.size(), list.ids.size()) << list.path;
    ASSERT_EQ(titles.size(), list.ids.size()) << list.path;
    for (std::size_t i = 0; i < list.ids.size(); ++i) {
      EXPECT_EQ(videoIds[i], std::to_string(list.ids[i]));
      EXPECT_EQ(titles[i], titleMarkup(*findDemoMv(list.ids[i])));
    }
  }
}

TEST_F(DemoSiteHttp, FanclubPageListsItsMvsBetweenTheMarkersOnly) {
  for (const DemoList& list : demoFanclubs()) {
    const HttpResult page = httpGet(site.url(list.path));
    ASSERT_EQ(page.status, 200);
    // Cutting out the list region first keeps the anchors elsewhere on the page out of the
    // comparison below.
    const std::string region =
        cutBetween(page.body, "<div class=\"mv_list\">", "<div class=\"page-nav\">");
    // Each piece runs from the title to the end of the link, for example: Name" href="/video/2001
    const auto anchors = allBetween(region, "<a target=\"_blank\" title=\"", "\"><img");
    ASSERT_EQ(anchors.size(), list.ids.size()) << list.path;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      const std::size_t split = anchors[i].find("\" href=\"");
      ASSERT_NE(split, std::string::npos);
      EXPECT_EQ(anchors[i].substr(0, split), titleMarkup(*findDemoMv(list.ids[i])));
      // The separator found at `split` is 8 characters long: quote, space, href, equals sign,
      // quote. With a title of 4 characters, split is 4 and the link starts at 12.
      EXPECT_EQ(anchors[i].substr(split + 8), "/video/" + std::to_string(list.ids[i]));
    }
    // Anchors of the same shape outside the list region.
    EXPECT_EQ(allBetween(page.body, "<a target=\"_blank\" title=\"", "\"><img").size(),
              list.ids.size() + list.outsideIds.size());
  }
}

TEST_F(DemoSiteHttp, MediaBytesAndSizesMatch) {
  for (int id : {ids::tiny, ids::onlyFlv, 2003, 3001}) {
    const DemoMv& mv = *findDemoMv(id);
    for (LinkKind kind : allLinkKinds) {
      const HttpResult media = httpGet(mediaUrl(id, kind));
      // A kind that the MV does not offer has a path too, but asking for it must give 404, not an
      // empty stream.
      if (!mv.offers(kind)) {
        EXPECT_EQ(media.status, 404) << id;
        continue;
      }
      ASSERT_EQ(media.status, 200) << id;
      const unsigned long long size = mediaSize(mv, kind);
      EXPECT_EQ(media.header("Content-Length"), std::to_string(size));
      EXPECT_EQ(media.header("Content-Type"), "video/x-flv");
      ASSERT_EQ(media.body.size(), size);
      // Compared inside EXPECT_TRUE, so a mismatch does not print the binary bodies.
      EXPECT_TRUE(media.body == mediaBytes(id, kind, 0, media.body.size())) << id;
    }
  }
  // The huge one: announced in full, checked over its first megabyte. Wine's WinInet drains the
  // rest of a body on close for as long as data keeps arriving, so the site is slowed down here to
  // let the early close end the transfer.
  SiteKnobs knobs;
  // At 8 MB a second the full 300 MB would take 37.5 seconds, while the first megabyte needs about
  // an eighth of a second.
  knobs.mediaBytesPerSecond = 8 * 1024 * 1024;
  site.setKnobs(knobs);
  // The cap of 1 MB limits what the client keeps. Content-Length must still announce all 300 MB.
  const HttpResult huge = httpGet(mediaUrl(ids::huge, LinkKind::he), {}, 1024 * 1024);
  EXPECT_EQ(huge.header("Content-Length"), std::to_string(300ull * 1024 * 1024));
  ASSERT_EQ(huge.body.size(), 1024u * 1024);
  EXPECT_TRUE(huge.body == mediaBytes(ids::huge, LinkKind::he, 0, huge.body.size()));
}

// The connection still goes to the site's own port; only the Host header differs. The log must
// show that header as sent, while kind and MV id must come out right from the path.
TEST_F(DemoSiteHttp, MediaIsServedByPathWhateverTheHost) {
  const HttpResult media =
      httpGet(mediaUrl(ids::onlyHcflv, LinkKind::hcflv), "hcflv.velvora.test:80");
  ASSERT_EQ(media.status, 200);
  EXPECT_EQ(media.body.substr(0, 3), "FLV");
  const auto log = waitForLog(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].host, "hcflv.velvora.test:80");
  EXPECT_EQ(log[0].kind, RequestKind::media);
  EXPECT_EQ(log[0].mvId, ids::onlyHcflv);
  EXPECT_EQ(log[0].bodyBytes, media.body.size());
  EXPECT_TRUE(log[0].completed);
}

TEST_F(DemoSiteHttp, SizeOverrideAppliesToEveryStream) {
  SiteKnobs knobs;
  // Replaces the catalogue size of even the huge stream. The 5000 bytes must equal the start of
  // the normal content, so the override changes the length and not the bytes.
  knobs.mediaSizeOverride = 5000;
  site.setKnobs(knobs);
  const HttpResult media = httpGet(mediaUrl(ids::huge, LinkKind::hd));
  EXPECT_EQ(media.body.size(), 5000u);
  EXPECT_TRUE(media.body == mediaBytes(ids::huge, LinkKind::hd, 0, 5000));
}

TEST_F(DemoSiteHttp, EachFaultHappensAsConfigured) {
  const std::string page = "/video/1001";
  // Taken before any fault is set: it is the reference length for the later check that a rule for
  // MV 1003 leaves this page whole.
  const unsigned long long pageLength = httpGet(site.url(page)).body.size();
  const unsigned long long tinySize = mediaSize(*findDemoMv(ids::tiny), LinkKind::he);

  useFaults({"page=404"});
  EXPECT_EQ(httpGet(site.url(page)).status, 404);
  useFaults({"videoinfo=500"});
  EXPECT_EQ(httpGet(videoInfoUrl(1001)).status, 500);
  // Also shows that the earlier page=404 rule is gone, because useFaults replaced it.
  EXPECT_EQ(httpGet(site.url(page)).status, 200) << "only the named kind";

  useFaults({"playlist=refuse"});
  const HttpResult refused = httpGet(site.url("/playlist/12"));
  EXPECT_FALSE(refused.answered) << refused.status << " [" << refused.headers << "] "
                                 << refused.body.size();
  // With no response head there is no status to test; the failed step must leave a WinInet error
  // instead.
  EXPECT_NE(refused.error, 0u);

  useFaults({"media=close-after-1000"});
  const HttpResult cut = httpGet(mediaUrl(ids::tiny, LinkKind::he));
  EXPECT_EQ(cut.status, 200);
  // The head still announces the full size although only 1000 bytes follow, so a client can
  // recognise the cut by comparing the two.
  EXPECT_EQ(cut.header("Content-Length"), std::to_string(tinySize));
  EXPECT_EQ(cut.body.size(), 1000u);
  EXPECT_TRUE(cut.body == mediaBytes(ids::tiny, LinkKind::he, 0, 1000));

  useFaults({"page:1003=close-after-10"});
  EXPECT_EQ(httpGet(site.url("/video/1003")).body.size(), 10u);
  EXPECT_EQ(httpGet(site.url(page)).body.size(), pageLength) << "only the named MV";

  // Limited to a number of times: the first request fails, the next is served.
  useFaults({"1002=500x1"});
  // The rule names an MV without a kind and ends in x1. This request uses up its single turn, so
  // both the repeated request and the page of the same MV are served.
  EXPECT_EQ(httpGet(videoInfoUrl(1002)).status, 500);
  EXPECT_EQ(httpGet(videoInfoUrl(1002)).status, 200);
  EXPECT_EQ(httpGet(site.url("/video/1002")).status, 200);

  // Never answered: the client gives up after its own time-out, then the site lets go too (its
  // log entry is written when the handler ends).
  useFaults({"fanclub=hang"});
  const HttpResult hung = httpGet(site.url("/fanclub/7/mv"), {}, ~std::size_t(0), 1000);
  EXPECT_FALSE(hung.answered);
  // The limit sits 100 ms below the time-out of 1000 ms to allow for timer inaccuracy.
  EXPECT_GE(hung.elapsedMs, 900u);
  SiteLogEntry entry;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        // The log already holds the entries of the earlier requests, so the entry is searched for
        // by kind and not by position. This is the only fanclub request in the test.
        for (const auto& e : site.log().entries())
          if (e.kind == RequestKind::fanclub) entry = e;
        return entry.kind == RequestKind::fanclub;
      },
      5000));
  EXPECT_EQ(entry.fault, "fanclub=hang");
  // Status 0 records that no response head was sent.
  EXPECT_EQ(entry.status, 0);
  EXPECT_EQ(entry.bodyBytes, 0u);
  EXPECT_GE(entry.durationMs, 900u);
}

// Media answers carry their validators and continue from a byte on request; an If-Range that names
// another version gets the whole file, a start past the end a 416.
TEST_F(DemoSiteHttp, MediaAnswersRangesUnderTheIfRangeRule) {
  const int id = ids::plain;
  const LinkKind kind = LinkKind::hd;
  const unsigned long long size = mediaSize(*findDemoMv(id), kind);
  const std::string url = mediaUrl(id, kind);
  const HttpResult whole = httpGet(url);
  ASSERT_EQ(whole.status, 200);
  EXPECT_EQ(whole.header("Accept-Ranges"), "bytes");
  const std::string etag = whole.header("ETag");
  // The last argument is the media version, which is 0 while the knobs are untouched.
  EXPECT_EQ(etag, mediaEtag(id, kind, size, 0));
  EXPECT_EQ(etag.front(), '"');
  const std::string lastModified = whole.header("Last-Modified");
  EXPECT_EQ(lastModified, "Tue, 01 Dec 2026 08:00:00 GMT");

  // One request and its expected answer. The body must be the bytes from `from` to the end of the
  // file, so a full answer uses 0 and a 416 uses the file size, which makes the expected body
  // empty.
  struct Case {
    std::string name;
    std::string headers;
    int status;
    unsigned long long from;  // first byte of the body
  };
  const std::string range = "Range: bytes=1000-\r\n";
  // The closed range must stay last, since the check after the loop reads the newest log entry.
  const std::vector<Case> cases = {
      {"range", range, 206, 1000},
      {"range, same ETag", range + "If-Range: " + etag + "\r\n", 206, 1000},
      {"range, same date", range + "If-Range: " + lastModified + "\r\n", 206, 1000},
      {"range, other ETag", range + "If-Range: \"m1012-2-1-v9\"\r\n", 200, 0},
      {"range, other date", range + "If-Range: Mon, 07 Dec 2026 08:00:00 GMT\r\n", 200, 0},
      {"from the last byte", "Range: bytes=" + std::to_string(size - 1) + "-\r\n", 206, size - 1},
      {"past the end", "Range: bytes=" + std::to_string(size) + "-\r\n", 416, size},
      {"a closed range is not served as one", "Range: bytes=0-99\r\n", 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResult answer = httpGet(url, {}, ~std::size_t(0), 10000, c.headers);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body, mediaBytes(id, kind, c.from, static_cast<std::size_t>(size - c.from)));
    EXPECT_EQ(answer.header("Content-Length"), std::to_string(size - c.from));
    if (c.status == 206) {
      // Both positions are inclusive: for a file of 5000 bytes, a start at 1000 gives "bytes
      // 1000-4999/5000" and a Content-Length of 4000.
      EXPECT_EQ(answer.header("Content-Range"), "bytes " + std::to_string(c.from) + "-" +
                                                    std::to_string(size - 1) + "/" +
                                                    std::to_string(size));
    } else if (c.status == 416) {
      EXPECT_EQ(answer.header("Content-Range"), "bytes */" + std::to_string(size));
    }
  }
  // Eight cases and the first full request make nine entries. The Range header is logged as sent,
  // even though this one was answered with the whole file.
  EXPECT_EQ(waitForLog(cases.size() + 1).back().range, "bytes=0-99");

  // Another version is another file: other bytes after the FLV header, other validators.
  SiteKnobs knobs = site.knobs();
  knobs.mediaVersion = 3;
  site.setKnobs(knobs);
  // Sends the ETag of version 0 while the site now serves version 3. It no longer matches, so the
  // range must be dropped and the new file sent from its first byte.
  const HttpResult changed =
      httpGet(url, {}, ~std::size_t(0), 10000, range + "If-Range: " + etag + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_NE(changed.header("ETag"), etag);
  EXPECT_EQ(changed.header("Last-Modified"), "Fri, 04 Dec 2026 08:00:00 GMT");
  EXPECT_EQ(changed.body, mediaBytes(id, kind, 0, static_cast<std::size_t>(size), 3));
  EXPECT_NE(changed.body, whole.body);
  // The FLV header is the same in each version, so a difference between versions shows only in the
  // bytes after it.
  EXPECT_EQ(changed.body.substr(0, flvHeader().size()), flvHeader());
}

// The faults of a media transfer: 503 a number of times (with Retry-After when asked), and a cut
// where the transfer reaches a fraction of the file, wherever its answer started.
TEST_F(DemoSiteHttp, MediaTransferFaults) {
  const unsigned long long size = mediaSize(*findDemoMv(ids::plain), LinkKind::hd);
  const std::string url = mediaUrl(ids::plain, LinkKind::hd);
  // In this rule 7 is the Retry-After value and x2 the number of requests it applies to, so the
  // third request is served.
  useFaults({"media=503-retry-after-7x2"});
  for (int i = 0; i < 2; ++i) {
    const HttpResult busy = httpGet(url);
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.header("Retry-After"), "7");
  }
  EXPECT_EQ(httpGet(url).status, 200);
  useFaults({"media=503"});
  EXPECT_EQ(httpGet(url).header("Retry-After"), "");

  useFaults({"media=cut-at-0.4"});
  // The fraction is truncated to whole bytes: a size of 10001 gives 4000.
  const unsigned long long cut = static_cast<unsigned long long>(size * 0.4);
  const HttpResult first = httpGet(url);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, mediaBytes(ids::plain, LinkKind::hd, 0, static_cast<std::size_t>(cut)));
  const HttpResult rest = httpGet(url, {}, ~std::size_t(0), 10000, "Range: bytes=1000-\r\n");
  EXPECT_EQ(rest.status, 206);
  // The cut is a position in the file, not a count of bytes sent. With a cut at 4000, an answer
  // starting at 1000 carries 3000 bytes.
  EXPECT_EQ(rest.body.size(), cut - 1000);
  const HttpResult beyond = httpGet(url, {}, ~std::size_t(0), 10000,
                                    "Range: bytes=" + std::to_string(cut + 10) + "-\r\n");
  // A start beyond the cut still gets its 206 head, followed by no body at all.
  EXPECT_EQ(beyond.status, 206);
  EXPECT_TRUE(beyond.body.empty());
  // Seven requests so far: two busy, one served, one plain 503 and three with the cut. Index 4 is
  // therefore the first cut transfer.
  const auto entries = waitForLog(7);
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[4].fault, "media=cut-at-0.4");
  EXPECT_FALSE(entries[4].completed);
  EXPECT_EQ(entries[4].bodyBytes, cut);
}

TEST_F(DemoSiteHttp, LatencyDelaysOnlyItsKind) {
  SiteKnobs knobs;
  knobs.setLatency(RequestKind::videoInfo, 600);
  site.setKnobs(knobs);
  const HttpResult slow = httpGet(videoInfoUrl(1001));
  EXPECT_EQ(slow.status, 200);
  // The 600 ms delay is checked with a 50 ms margin. The page request below must stay under the
  // same 550 ms, which shows that it was not delayed.
  EXPECT_GE(slow.elapsedMs, 550u);
  EXPECT_LT(slow.elapsedMs, 5000u);
  const HttpResult quick = httpGet(site.url("/video/1001"));
  EXPECT_LT(quick.elapsedMs, 550u);
}

TEST_F(DemoSiteHttp, BandwidthLimitPacesMedia) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 256 * 1024;
  site.setKnobs(knobs);
  const DemoMv& mv = *findDemoMv(2009);  // 320 KB of "hc"
  const HttpResult media = httpGet(mediaUrl(mv.id, LinkKind::hc));
  ASSERT_EQ(media.status, 200);
  // 320 KB at 256 KB a second is 1.25 seconds, so the accepted time runs from 1125 ms to 4250 ms.
  // The upper bound is loose to leave room for a slow machine.
  const double seconds =
      static_cast<double>(mediaSize(mv, LinkKind::hc)) / knobs.mediaBytesPerSecond;
  EXPECT_GE(media.elapsedMs, static_cast<unsigned long long>(seconds * 1000 * 0.9));
  EXPECT_LT(media.elapsedMs, static_cast<unsigned long long>(seconds * 1000 + 3000));
  EXPECT_TRUE(media.body == mediaBytes(mv.id, LinkKind::hc, 0, media.body.size()));
}

TEST_F(DemoSiteHttp, RequestLogRecordsWhatWasSent) {
  const std::string path =
      std::string(getenv("TEMP") ? getenv("TEMP") : ".") + "\\demo-site-log-test.txt";
  // The file must be open before the first request, or it would lack entries that the comparison
  // at the end expects.
  ASSERT_TRUE(site.log().openFile(path));
  const HttpResult page = httpGet(site.url("/playlist/100"));
  const HttpResult info = httpGet(videoInfoUrl(1004));
  // Waiting for both entries matters here, because an answer can reach the client before its
  // handler has logged it.
  const auto log = waitForLog(2);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].target, "/playlist/100");
  EXPECT_EQ(log[0].host, "127.0.0.1:" + std::to_string(site.port()));
  EXPECT_EQ(log[0].kind, RequestKind::playlist);
  EXPECT_EQ(log[0].status, 200);
  EXPECT_EQ(log[0].bodyBytes, page.body.size());
  EXPECT_EQ(log[1].kind, RequestKind::videoInfo);
  EXPECT_EQ(log[1].mvId, 1004);
  EXPECT_EQ(log[1].bodyBytes, info.body.size());
  EXPECT_EQ(site.rawRequests().size(), 2u);

  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Reads at most 4096 bytes, so the header and both lines must fit in that for the comparison to
  // hold.
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  // The whole file is compared, so lines left over from an earlier run would fail the test as
  // well.
  EXPECT_EQ(text, SiteLog::fileHeader() + SiteLog::fileLine(log[0]) + SiteLog::fileLine(log[1]));
  EXPECT_NE(text.find("\tGET\t/playlist/100\t127.0.0.1:"), std::string::npos);
}

TEST(DemoSiteStart, RefusesAMediaDomainThatWouldCutLinks) {
  SiteKnobs knobs;
  knobs.mediaDomain = "flv-mirror.test";
  DemoSite site(knobs);
  EXPECT_FALSE(site.start());
}

TEST(DemoSiteStart, UnusedPortRefusesConnections) {
  const unsigned short port = unusedLoopbackPort();
  // Port 0 means that no free port was found, so the request would prove nothing.
  ASSERT_NE(port, 0);
  const HttpResult result = httpGet("http://127.0.0.1:" + std::to_string(port) + "/video/1001", {},
                                    ~std::size_t(0), 3000);
  EXPECT_FALSE(result.answered);
}

// Servers that hand out a big file in pieces, and one that serves a range of whatever version it
// has now, whatever the If-Range names.
TEST_F(DemoSiteHttp, RangesInPiecesAndAnIgnoredIfRange) {
  const int id = ids::plain;
  const LinkKind kind = LinkKind::hd;
  const unsigned long long size = mediaSize(*findDemoMv(id), kind);
  const std::string url = mediaUrl(id, kind);
  SiteKnobs knobs;
  knobs.rangePieceBytes = 1000;
  site.setKnobs(knobs);
  const HttpResult whole = httpGet(url);
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body.size(), size) << "only ranges come in pieces";
  const HttpResult piece = httpGet(url, {}, ~std::size_t(0), 10000, "Range: bytes=500-\r\n");
  EXPECT_EQ(piece.status, 206);
  // A piece of 1000 bytes from 500 ends at 1499, as the end position is inclusive. The total after
  // the slash remains the full file size.
  EXPECT_EQ(piece.header("Content-Range"), "bytes 500-1499/" + std::to_string(size));
  EXPECT_EQ(piece.body, mediaBytes(id, kind, 500, 1000));
  const HttpResult last = httpGet(url, {}, ~std::size_t(0), 10000,
                                  "Range: bytes=" + std::to_string(size - 10) + "-\r\n");
  // Only 10 bytes are left here, so the piece must end with the file and not run to the full 1000
  // bytes.
  EXPECT_EQ(last.header("Content-Range"), "bytes " + std::to_string(size - 10) + "-" +
                                              std::to_string(size - 1) + "/" +
                                              std::to_string(size));

  // Starting again from default knobs also removes the piece size, so the next range runs to the
  // end of the file.
  knobs = {};
  knobs.mediaVersion = 1;
  knobs.ignoreIfRange = true;
  site.setKnobs(knobs);
  const HttpResult mixed =
      httpGet(url, {}, ~std::size_t(0), 10000,
              "Range: bytes=500-\r\nIf-Range: " + whole.header("ETag") + "\r\n");
  // The If-Range names version 0 and the site has version 1, yet the range is served. Only the
  // ETag in the answer tells the client that these bytes do not continue the file it began.
  EXPECT_EQ(mixed.status, 206);
  EXPECT_EQ(mixed.header("ETag"), mediaEtag(id, kind, size, 1));
  EXPECT_EQ(mixed.body, mediaBytes(id, kind, 500, static_cast<std::size_t>(size - 500), 1));
}

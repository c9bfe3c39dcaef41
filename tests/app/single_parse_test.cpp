// Single-MV resolution end to end against the demo site: the rows a page gives, the links as cut,
// the failure message, and where the video-info request goes.
#include <gtest/gtest.h>

#include "app/controls.h"
#include "app/list_view.h"
#include "app/single_parse.h"
#include "app/download_queue.h"
#include "app/row_records.h"
#include "download_window_fixture.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/tls_front.h"
#include "support/wait.h"

using namespace demosite;

namespace {

struct Row {
  std::string quality, title, link;
  bool operator==(const Row&) const = default;
};

std::vector<Row> resultRows() {
  std::vector<Row> rows;
  for (int i = 0; i < listRowCount(超级列表框2); ++i) {
    rows.push_back(
        {listCell(超级列表框2, i, 0), listCell(超级列表框2, i, 1), listCell(超级列表框2, i, 2)});
  }
  return rows;
}

using SingleParseTest = DownloadWindowTest;

}  // namespace

TEST(ScanVideoInfo, CutsEachPrefixAtTheNextFlv) {
  const std::string info =
      "x http://hcflv.a/1.flv?t=1 http://he.b/2.flv http://flv.c/3.flv&sign=9 http://hd.d/4.flvx";
  const auto bodies = scanVideoInfo(info);
  EXPECT_EQ(bodies[0], "b/2.");
  EXPECT_EQ(bodies[1], "d/4.");
  EXPECT_EQ(bodies[2], "");  // "http://hcflv." is not "http://hc."
  EXPECT_EQ(bodies[3], "a/1.");
  EXPECT_EQ(bodies[4], "c/3.");
  EXPECT_EQ(scanVideoInfo("http://he.no-end-marker"), (std::array<ByteSet, 5>{}));
}

TEST(SiteOrigin, KeepsSchemeHostAndPort) {
  EXPECT_EQ(siteOrigin("http://127.0.0.1:8080/video/1001"), "http://127.0.0.1:8080");
  EXPECT_EQ(siteOrigin("https://www.velvora.test/video/7?x=1"), "https://www.velvora.test");
  EXPECT_EQ(siteOrigin("www.velvora.test/video/7"), "www.velvora.test");
  EXPECT_EQ(siteOrigin("http://host"), "http://host");
}

TEST_F(SingleParseTest, APageWithEveryKindGivesFiveRowsInQualityOrder) {
  ASSERT_TRUE(parse(mvAddress(ids::allKinds)));
  const std::string title = gbkTitle(ids::allKinds);
  ASSERT_FALSE(title.empty());
  std::vector<Row> expected;
  const char* captions[] = {"超清", "高清", "普清", "普清", "普清"};
  for (int k = 0; k < 5; ++k) {
    expected.push_back(
        {captions[k], title,
         mediaLink(ids::allKinds, allLinkKinds[k], defaultMediaDomain, site.port())});
  }
  EXPECT_EQ(resultRows(), expected);
  EXPECT_EQ(windowText(分组框4), "解析完毕！");
  EXPECT_TRUE(boxes.seen().empty());

  // The video info was asked of the site the address names.
  bool asked = false;
  for (const SiteLogEntry& entry : site.log().entries()) {
    if (entry.kind != RequestKind::videoInfo) continue;
    asked = true;
    EXPECT_EQ(entry.target, "/insite/get-video-info?flex=true&videoId=1001");
    EXPECT_EQ(entry.host, "127.0.0.1:" + std::to_string(site.port()));
  }
  EXPECT_TRUE(asked);
}

TEST_F(SingleParseTest, EachMvGivesOneRowPerKindItOffersWithTheLinkCutAfterFlv) {
  struct Case {
    int id;
    std::vector<std::string> captions;
  };
  const std::vector<Case> cases = {
      {ids::onlyHcflv, {"普清"}},
      {ids::onlyFlv, {"普清"}},
      {ids::hdAndHe, {"超清", "高清"}},
      {ids::plain, {"高清", "普清", "普清"}},
  };
  bool sawQuery = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(parse(mvAddress(c.id)));
    const std::vector<Row> rows = resultRows();
    ASSERT_EQ(rows.size(), c.captions.size());
    const DemoMv& mv = *findDemoMv(c.id);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].quality, c.captions[i]);
      EXPECT_EQ(rows[i].title, gbkTitle(c.id));
      EXPECT_EQ(rows[i].link.substr(rows[i].link.size() - 3), "flv");
    }
    // Every served link is kept up to its first "flv": a query string after it is dropped.
    for (const VideoInfoLink& link : videoInfoLinks(mv, defaultMediaDomain, site.port())) {
      sawQuery = sawQuery || link.served != link.link;
      const int k = static_cast<int>(link.kind) - 1;
      bool found = false;
      for (const Row& row : rows) found = found || row.link == link.link;
      EXPECT_TRUE(found) << link.served << " (kind " << k + 1 << ")";
    }
    if (c.id == ids::onlyHcflv) {
      EXPECT_EQ(rows[0].link.rfind("http://hcflv.", 0), 0u);
    }
  }
  EXPECT_TRUE(sawQuery) << "no served link carried a query string";
}

TEST_F(SingleParseTest, NoLinksShowsTheFailureMessageAndKeepsTheParsingCaption) {
  ASSERT_TRUE(parse(mvAddress(ids::noLinks)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.seen().empty(); }, 5000));
  const SeenMessageBox box = boxes.seen().front();
  EXPECT_EQ(box.text, "获取下载地址失败！");
  EXPECT_EQ(box.caption, "提示信息");
  EXPECT_TRUE(box.skinned);
  EXPECT_EQ(listRowCount(超级列表框2), 0);
  testsupport::pumpFor(200);
  EXPECT_EQ(windowText(分组框4), "链接解析中，请稍候...");
}

TEST_F(SingleParseTest, AnEmptyAddressDoesNothing) {
  (void)listAppendRow(超级列表框2, "超清");
  SetWindowTextA(编辑框1, "");
  PostMessageA(按钮2, BM_CLICK, 0, 0);
  testsupport::pumpFor(500);
  EXPECT_EQ(listRowCount(超级列表框2), 1);
  EXPECT_EQ(windowText(分组框4), "分析结果");
  EXPECT_TRUE(site.log().entries().empty());
  EXPECT_TRUE(boxes.seen().empty());
}

// The records kept for the rows (video ids, pages, titles) belong to the rows of the last parse
// only.
TEST_F(SingleParseTest, EachParseKeepsTheVideoIdsOfItsOwnRowsOnly) {
  for (int id : {ids::allKinds, ids::plain, ids::hdAndHe}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(parse(mvAddress(id)));
    EXPECT_EQ(listRecordCount(超级列表框2), static_cast<std::size_t>(listRowCount(超级列表框2)));
  }
}

// The same site behind its TLS front: the page and the video info come over TLS from the port the
// address names; a certificate nobody trusts is told in words after one connection.
TEST_F(SingleParseTest, AnHttpsAddressOnItsOwnPortIsParsedOverTlsAndAnUntrustedOneIsToldSo) {
  testsupport::TlsFront front(site.port());
  ASSERT_EQ(front.failure(), "");  // no TLS site is a failure, never a skip
  const std::string path = "/video/" + std::to_string(ids::allKinds);
  ASSERT_TRUE(parse("HTTPS://127.0.0.1:" + std::to_string(front.port()) + path));
  EXPECT_TRUE(boxes.seen().empty());
  EXPECT_EQ(listRowCount(超级列表框2), 5);
  EXPECT_EQ(windowText(分组框4), "解析完毕！");
  int fromSite = 0;
  for (const SiteLogEntry& entry : site.log().entries())
    fromSite += entry.kind == RequestKind::page || entry.kind == RequestKind::videoInfo;
  EXPECT_EQ(fromSite, 2);
  const int handshakes = front.counts()["tls_handshakes"];
  EXPECT_GE(handshakes, 1);
  EXPECT_LE(handshakes, 2);

  site.log().clear();
  ASSERT_TRUE(parse("https://127.0.0.1:" + std::to_string(front.untrustedPort()) + path));
  ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.seen().empty(); }, 5000));
  EXPECT_EQ(boxes.seen().front().text, "证书无效，无法安全连接 127.0.0.1");
  EXPECT_EQ(listRowCount(超级列表框2), 0);
  EXPECT_EQ(front.counts()["untrusted"], 1);
  EXPECT_TRUE(site.log().entries().empty());
}

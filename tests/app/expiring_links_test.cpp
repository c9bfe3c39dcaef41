// Links that expire: a transfer whose link the site refuses once it expired goes on through a
// fresh link of the same quality from the site's video info, from its partial file with a range;
// a quality the site offers no more ends the task as "链接已失效".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/globals.h"
#include "app/links_file.h"
#include "app/list_view.h"
#include "download/download_files.h"
#include "download_window_fixture.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;

namespace {

constexpr unsigned long long videoSize = 512 * 1024;

class ExpiringLinksTest : public DownloadWindowTest {
 protected:
  // Parses the plain MV with links that live three seconds, and starts its 普清 ("hc.") row once
  // the site cuts its first transfer; the retry comes after the link expired.
  void startWithAnExpiringLink() {
    SiteKnobs knobs;
    knobs.linkLifetimeSeconds = 3;
    knobs.mediaBytesPerSecond = 160 * 1024;
    knobs.mediaSizeOverride = videoSize;
    knobs.faults.push_back(*parseFaultRule("media=close-after-65536x1"));
    site.setKnobs(knobs);
    downloadManager.setRetryDelays({3500});
    downloadTheHcRow();
  }
  // Parses the plain MV and double-clicks its row of the "hc" kind.
  void downloadTheHcRow() {
    ASSERT_TRUE(parse(mvAddress(ids::plain)));
    int chosen = -1;
    for (int row = 0; row < listRowCount(超级列表框2); ++row) {
      if (listCell(超级列表框2, row, 2).rfind("http://hc.", 0) == 0) chosen = row;
    }
    ASSERT_GE(chosen, 0);
    doubleClickRow(chosen);
  }
  std::vector<SiteLogEntry> requestsOf(RequestKind kind) const {
    std::vector<SiteLogEntry> found;
    for (const SiteLogEntry& entry : site.log().entries()) {
      if (entry.kind == kind) found.push_back(entry);
    }
    return found;
  }
  std::string video() const { return mvFolder() + "\\" + gbkTitle(ids::plain) + ".flv"; }
};

TEST_F(ExpiringLinksTest, ATransferCutAfterItsLinkExpiredGoesOnThroughAFreshLinkAndARange) {
  ASSERT_NO_FATAL_FAILURE(startWithAnExpiringLink());
  ASSERT_TRUE(waitForRunEnd(30000));
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_EQ(testsupport::readFile(video()),
            mediaBytes(ids::plain, LinkKind::hc, 0, static_cast<std::size_t>(videoSize)));
  EXPECT_EQ(testsupport::folderEntries(mvFolder()),
            std::vector<std::string>{gbkTitle(ids::plain) + ".flv"});
  EXPECT_EQ(requestsOf(RequestKind::videoInfo).size(), 2u) << "one for the parse, one fresh link";
  const std::vector<SiteLogEntry> media = requestsOf(RequestKind::media);
  ASSERT_EQ(media.size(), 3u);
  EXPECT_EQ(media[0].bodyBytes, 65536u);  // cut
  EXPECT_EQ(media[1].status, 403);        // the retry, after the link expired
  EXPECT_EQ(media[1].target, media[0].target);
  EXPECT_EQ(media[2].status, 206);  // the fresh link, from the partial file
  EXPECT_NE(media[2].target, media[0].target);
  EXPECT_EQ(media[2].range, "bytes=65536-");
  EXPECT_TRUE(media[2].completed);
  EXPECT_TRUE(readNonEmptyLines(linksFilePath()).empty());
}

TEST_F(ExpiringLinksTest, AQualityTheSiteOffersNoMoreEndsTheTaskAsExpired) {
  ASSERT_NO_FATAL_FAILURE(startWithAnExpiringLink());
  // From now on the site's video info names no link.
  SiteKnobs knobs = site.knobs();
  knobs.faults.push_back(*parseFaultRule("videoinfo=500"));
  site.setKnobs(knobs);
  ASSERT_TRUE(waitForRunEnd(30000));
  EXPECT_EQ(closingBox().text,
            "下载完毕!\n\n以下任务未能完成：\n" + gbkTitle(ids::plain) + "：链接已失效");
  EXPECT_EQ(requestsOf(RequestKind::videoInfo).size(), 2u);
  EXPECT_EQ(requestsOf(RequestKind::media).size(), 2u);
  // The partial file and the task stay for a later try.
  EXPECT_EQ(testsupport::readFile(video() + ".part").size(), 65536u);
  EXPECT_EQ(readNonEmptyLines(linksFilePath()).size(), 1u);
}

TEST_F(ExpiringLinksTest, ATaskTakesAtMostTwoFreshLinks) {
  // Every link has expired by the time the site answers it.
  SiteKnobs knobs;
  knobs.linkLifetimeSeconds = 1;
  knobs.setLatency(RequestKind::media, 1500);
  site.setKnobs(knobs);
  downloadTheHcRow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitForRunEnd(30000));
  const std::string text = closingBox().text;
  EXPECT_EQ(text.rfind("下载完毕!\n\n以下任务未能完成：\n" + gbkTitle(ids::plain) + "：", 0), 0u)
      << text;
  EXPECT_EQ(requestsOf(RequestKind::videoInfo).size(), 3u) << "the parse's and two fresh links";
  const std::vector<SiteLogEntry> media = requestsOf(RequestKind::media);
  ASSERT_EQ(media.size(), 3u);
  for (const SiteLogEntry& entry : media) EXPECT_EQ(entry.status, 403);
  EXPECT_NE(media[1].target, media[0].target);
  EXPECT_NE(media[2].target, media[1].target);
}

}  // namespace

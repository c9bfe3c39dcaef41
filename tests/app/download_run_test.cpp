// Download runs in a real main window against the demo site: the double-click on a parsed row,
// the files beside the program, the status texts, the queue and the faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/controls.h"
#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/links_file.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "app/download_queue.h"
#include "download_window_fixture.h"
#include "freeze_watch.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;

namespace {

using testsupport::readFile;
// Names in the folder, sorted.
const auto& filesIn = testsupport::folderEntries;

TextArray linksOf(const std::vector<MvRecord>& queue) {
  TextArray links;
  for (const MvRecord& task : queue) links.push_back(task.link);
  return links;
}

std::string mediaOf(int id, LinkKind kind) {
  return mediaBytes(id, kind, 0, static_cast<std::size_t>(mediaSize(*findDemoMv(id), kind)));
}

class DownloadRunTest : public DownloadWindowTest {
 protected:
  // Fills 超级列表框1 with rows (title, link) as a batch does and selects them in order.
  void fillBatchList(const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [title, link] : rows) {
      const int row = listAppendRecordRow(超级列表框1, {.quality = "超清"});
      listFillRecordRow(超级列表框1, row, MvTitle(title), link);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) listSelectRow(超级列表框1, i, true);
    testsupport::pumpMessages();
  }
  std::string link(int id, LinkKind kind) const {
    return mediaLink(id, kind, defaultMediaDomain, site.port());
  }
  void limitBandwidth(unsigned long long bytesPerSecond) {
    SiteKnobs knobs = site.knobs();
    knobs.mediaBytesPerSecond = bytesPerSecond;
    site.setKnobs(knobs);
  }
};

}  // namespace

TEST_F(DownloadRunTest, DoubleClickingARowDownloadsItIntoTheMvFolderAndRecordsBothFiles) {
  ASSERT_TRUE(parse(mvAddress(ids::plain)));
  ASSERT_EQ(listRowCount(超级列表框2), 3);
  const std::string chosen = listCell(超级列表框2, 1, 2);
  ASSERT_EQ(chosen, link(ids::plain, LinkKind::hc));
  limitBandwidth(1024 * 1024);  // about a second: the run can be watched

  const MvRecord* record = listRowRecord(超级列表框2, 1);
  ASSERT_NE(record, nullptr);
  const Text pendingLine = linksFileLine(*record) + "\r\n";
  EXPECT_EQ(pendingLine.rfind(chosen + "\t" + record->videoId + "\t普清\t", 0), 0u) << pendingLine;

  FreezeWatch freeze(window);
  doubleClickRow(1);
  // During the run: the button is disabled and the status line shows the percentage.
  ASSERT_TRUE(testsupport::waitUntil([] { return !IsWindowEnabled(按钮3); }, 3000));
  EXPECT_EQ(readFile(linksFilePath()), pendingLine);  // the video not saved yet
  EXPECT_EQ(windowText(标签4), gbkTitle(ids::plain));
  ASSERT_TRUE(testsupport::waitUntil(
      [] { return windowText(标签1).rfind("下载中...已完成：", 0) == 0; }, 3000));
  ASSERT_TRUE(
      testsupport::waitUntil([] { return windowText(标签2).rfind("已经下载：", 0) == 0; }, 3000));
  ASSERT_TRUE(
      testsupport::waitUntil([] { return windowText(标签3).rfind("下载速度：", 0) == 0; }, 3000));
  EXPECT_NE(windowText(标签3).find("KB/秒"), std::string::npos);

  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_TRUE(closingBox().skinned);
  EXPECT_EQ(windowText(标签1), "任务已完成，等候指令……");
  EXPECT_EQ(windowText(标签2), "任务已完成，等候指令……");
  EXPECT_TRUE(IsWindowEnabled(按钮3));
  // Both timers are stopped: there is nothing left to kill.
  EXPECT_FALSE(KillTimer(window, 时钟));
  EXPECT_FALSE(KillTimer(window, 时钟1));
  EXPECT_EQ(freeze.stalls(), 0);

  const std::string video = mvFolder() + "\\" + gbkTitle(ids::plain) + ".flv";
  EXPECT_EQ(filesIn(mvFolder()), std::vector<std::string>{gbkTitle(ids::plain) + ".flv"});
  EXPECT_EQ(readFile(video), mediaOf(ids::plain, LinkKind::hc));
  EXPECT_EQ(readFile(linksFilePath()), "");  // the video is saved: nothing is left
  EXPECT_EQ(readSetting(folderKey), programFolder() + "\\mv");
  EXPECT_EQ(readSetting(linksFileKey), programFolder() + "\\下载链接.txt");

  // The next start restores the folder, finds nothing left and downloads nothing.
  DestroyWindow(window);
  testsupport::pumpMessages();
  releaseGlobals();
  initGlobals();
  const std::size_t requestsBefore = site.log().entries().size();
  window = createMainWindow(GetModuleHandleA(nullptr));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(downloadLinks.empty());
  EXPECT_EQ(downloadFolder, programFolder() + "\\mv");
  testsupport::pumpFor(500);
  EXPECT_EQ(site.log().entries().size(), requestsBefore);
  EXPECT_FALSE(downloadManager.busy());
  EXPECT_TRUE(IsWindowEnabled(按钮3));
}

TEST_F(DownloadRunTest, TitlesBecomeSafeFreeFileNames) {
  struct Case {
    int id;
    std::string file;
  };
  const std::vector<Case> cases = {
      {ids::badFileChars, ""},  // filled below: every forbidden character replaced
      {ids::deviceName, "CON_.flv"},   {ids::emptyOgTitle, "1009.flv"}, {ids::tiny, "小样 4KB.flv"},
      {ids::tiny, "小样 4KB (2).flv"},  // the same title again: the first file stays
  };
  // The same video a second time is asked about first (it is already there): 是.
  boxes.answer(downloadAgainQuestion, IDYES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(parse(mvAddress(c.id)));
    ASSERT_GE(listRowCount(超级列表框2), 1);
    const std::string chosen = listCell(超级列表框2, 0, 2);
    const std::size_t boxesBefore = boxes.seen().size();
    doubleClickRow(0);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return boxes.seen().size() > boxesBefore && IsWindowEnabled(按钮3); }, 30000));
    EXPECT_EQ(boxes.seen().back().text, "下载完毕!");
    const std::string name = c.file.empty() ? std::string() : c.file;
    if (!name.empty()) {
      const auto files = filesIn(mvFolder());
      EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
    }
  }
  // Nothing landed outside the folder, and the odd title became one plain file in it.
  const auto files = filesIn(mvFolder());
  EXPECT_EQ(files.size(), cases.size());
  for (const std::string& name : files) {
    EXPECT_EQ(name.find_first_of("\\/:*?\"<>|"), std::string::npos) << name;
  }
  EXPECT_EQ(readFile(mvFolder() + "\\小样 4KB.flv"), mediaOf(ids::tiny, LinkKind::he));
  EXPECT_EQ(readFile(mvFolder() + "\\小样 4KB (2).flv"), mediaOf(ids::tiny, LinkKind::he));
}

TEST_F(DownloadRunTest, ABatchOfThreeDownloadsInOrderShowingEachTitle) {
  limitBandwidth(2 * 1024 * 1024);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"第一首", link(ids::onlyFlv, LinkKind::flv)},
      {"第二首", link(ids::tiny, LinkKind::hc)},
      {"第三首", link(ids::onlyHcflv, LinkKind::hcflv)},
  };
  fillBatchList(rows);
  onBatchDownloadClicked();
  EXPECT_FALSE(IsWindowEnabled(按钮3));
  std::vector<std::string> shown;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const std::string title = windowText(标签4);
        if (shown.empty() || shown.back() != title) shown.push_back(title);
        return !closingBox().text.empty();
      },
      60000));
  EXPECT_EQ(shown, (std::vector<std::string>{"第一首", "第二首", "第三首"}));
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_EQ(readFile(linksFilePath()), "");  // all three saved
  EXPECT_EQ(readFile(mvFolder() + "\\第一首.flv"), mediaOf(ids::onlyFlv, LinkKind::flv));
  EXPECT_EQ(readFile(mvFolder() + "\\第二首.flv"), mediaOf(ids::tiny, LinkKind::hc));
  EXPECT_EQ(readFile(mvFolder() + "\\第三首.flv"), mediaOf(ids::onlyHcflv, LinkKind::hcflv));
  // The requests went out one after another, in queue order.
  std::vector<int> order;
  for (const SiteLogEntry& entry : site.log().entries()) order.push_back(entry.mvId);
  EXPECT_EQ(order, (std::vector<int>{ids::onlyFlv, ids::tiny, ids::onlyHcflv}));
  EXPECT_TRUE(testsupport::waitUntil([] { return IsWindowEnabled(按钮3); }, 2000));
}

TEST_F(DownloadRunTest, FaultsEndTheirTaskTheQueueGoesOnAndTheFailuresAreNamed) {
  SiteKnobs knobs;
  for (const char* rule :
       {"media:1010=refuse", "media:1012=404", "media:1004=close-after-65536", "media:1003=hang"}) {
    knobs.faults.push_back(*parseFaultRule(rule));
  }
  site.setKnobs(knobs);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"拒绝", link(ids::tiny, LinkKind::he)},
      {"不存在", link(ids::plain, LinkKind::hd)},
      {"中断", link(ids::hdAndHe, LinkKind::he)},
      {"无应答", link(ids::onlyFlv, LinkKind::flv)},
      {"正常", link(ids::onlyHcflv, LinkKind::hcflv)},
  };
  fillBatchList(rows);
  FreezeWatch freeze(window);
  onBatchDownloadClicked();
  // The hanging task ends at the receive time-out of 10 s.
  ASSERT_TRUE(waitForRunEnd(90000));
  const std::string text = closingBox().text;
  EXPECT_EQ(text.rfind("下载完毕!", 0), 0u) << text;
  EXPECT_TRUE(closingBox().skinned);
  for (const char* failed : {"拒绝", "不存在", "中断", "无应答"})
    EXPECT_NE(text.find(failed), std::string::npos) << failed;
  EXPECT_EQ(text.find("正常"), std::string::npos);
  // One finished file; the cut transfer keeps its first bytes for the next start to continue.
  std::vector<std::string> left = {"中断.flv.part", "中断.flv.resume", "正常.flv"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(filesIn(mvFolder()), left);
  EXPECT_EQ(readFile(mvFolder() + "\\中断.flv.part"),
            mediaOf(ids::hdAndHe, LinkKind::he).substr(0, 65536));
  EXPECT_EQ(readFile(mvFolder() + "\\正常.flv"), mediaOf(ids::onlyHcflv, LinkKind::hcflv));
  // The four missing videos stay in the links file, in queue order, for a later start.
  std::vector<MvRecord> pending;
  for (const Text& line : readNonEmptyLines(linksFilePath()))
    pending.push_back(linksFileRecord(line));
  EXPECT_EQ(linksOf(pending),
            (TextArray{rows[0].second, rows[1].second, rows[2].second, rows[3].second}));
  TextArray pendingTitles;
  for (const MvRecord& task : pending) pendingTitles.push_back(task.title.gbk());
  EXPECT_EQ(pendingTitles, (TextArray{"拒绝", "不存在", "中断", "无应答"}));
  EXPECT_EQ(windowText(标签1), "任务已完成，等候指令……");
  EXPECT_EQ(freeze.stalls(), 0);
  // The hanging task takes 10 s; the window must answer well within that. (Closing a message box
  // under Wine without a window manager alone can hold the window for about 2 s.)
  EXPECT_LT(freeze.longest(), 5000u);
}

TEST_F(DownloadRunTest, AStartWhoseLinksAreAllEmptyStartsNothing) {
  fillBatchList({{"甲", ""}, {"乙", ""}});
  onBatchDownloadClicked();
  testsupport::pumpFor(300);
  EXPECT_TRUE(downloadLinks.empty());
  EXPECT_TRUE(IsWindowEnabled(按钮3));
  EXPECT_FALSE(KillTimer(window, 时钟));
  EXPECT_FALSE(downloadManager.busy());
  EXPECT_EQ(readFile(linksFilePath()), "");  // no row can be fetched: nothing is pending
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(DownloadRunTest, ANewTaskStartsItsPercentageFromZero) {
  // A task whose total is not known yet shows 0%, not its share of the previous task's total.
  totalSize = 123456789.0;
  limitBandwidth(64 * 1024);
  SiteKnobs knobs = site.knobs();
  knobs.setLatency(RequestKind::media, 1500);
  site.setKnobs(knobs);
  fillBatchList({{"慢", link(ids::tiny, LinkKind::he)}});
  onBatchDownloadClicked();
  ASSERT_TRUE(
      testsupport::waitUntil([] { return windowText(标签1).rfind("下载中", 0) == 0; }, 3000));
  EXPECT_EQ(windowText(标签1), "下载中...已完成：0%");
  ASSERT_TRUE(waitForRunEnd());
}

// A double click in the moment before the parse fills the row's link writes nothing and starts
// nothing: the files keep the last start's content.
TEST_F(DownloadRunTest, ADoubleClickOnARowWithoutItsLinkYetWritesAndStartsNothing) {
  ASSERT_TRUE(writeWholeFile(linksFilePath(), "http://old/1.flv"));
  const int row = listAppendRow(超级列表框2, "超清");
  listSetCell(超级列表框2, row, 1, "还没有链接");
  listSelectRow(超级列表框2, row, true);
  testsupport::pumpMessages();
  onSingleResultDoubleClicked();
  testsupport::pumpFor(300);
  EXPECT_EQ(readFile(linksFilePath()), "http://old/1.flv");
  EXPECT_FALSE(testsupport::fileExists(settingsFilePath()));
  EXPECT_TRUE(IsWindowEnabled(按钮3));
  EXPECT_FALSE(KillTimer(window, 时钟));
  EXPECT_FALSE(downloadManager.busy());
  EXPECT_TRUE(site.log().entries().empty());
  EXPECT_TRUE(boxes.seen().empty());
}

// Two 503 answers: the task waits and retries, saying so in the speed line, while the window keeps
// answering; the run then ends with the exact file and no failure.
TEST_F(DownloadRunTest, ATaskWaitingToRetrySaysSoAndEndsWithTheExactFile) {
  downloadManager.setRetryDelays({1500, 1500});
  SiteKnobs knobs;
  knobs.faults.push_back(*parseFaultRule("media=503x2"));
  site.setKnobs(knobs);
  fillBatchList({{"重试", link(ids::plain, LinkKind::hc)}});
  FreezeWatch freeze(window);
  onBatchDownloadClicked();
  std::vector<std::string> shown;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const std::string text = windowText(标签3);
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        return !closingBox().text.empty();
      },
      30000));
  EXPECT_EQ(closingBox().text, "下载完毕!");
  const auto said = [&](const std::string& text) {
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  };
  EXPECT_TRUE(said("503，2秒后第1次重试"));
  EXPECT_TRUE(said("503，1秒后第1次重试"));
  EXPECT_TRUE(said("503，1秒后第2次重试"));
  EXPECT_EQ(readFile(mvFolder() + "\\重试.flv"), mediaOf(ids::plain, LinkKind::hc));
  EXPECT_EQ(filesIn(mvFolder()), std::vector<std::string>{"重试.flv"});
  EXPECT_EQ(site.log().entries().size(), 3u);
  EXPECT_EQ(freeze.stalls(), 0);
}

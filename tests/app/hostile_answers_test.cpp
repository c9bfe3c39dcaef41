// Hostile and oversized answers in a real main window against the demo site: pages larger than the
// tool takes or endless, a batch page that drips, a page that makes the matcher scan for ever,
// titles written in character references, threads that cannot start and a refused download.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/batch_parse.h"
#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "batch_window_fixture.h"
#include "download/download_files.h"
#include "download/file_names.h"
#include "freeze_watch.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/memory_watch.h"
#include "support/wait.h"
#include "text/encoding.h"
#include "text/thread_start.h"
#include "web/http_request.h"

using namespace demosite;

namespace {

constexpr const char* kNoLinksMessage = "获取下载地址失败！";

class HostileAnswersTest : public BatchWindowTest {
 protected:
  void TearDown() override {
    setPageFetchLimitForTest(0);
    for (ThreadRole role :
         {ThreadRole::request, ThreadRole::pageFetch, ThreadRole::pageScan,
          ThreadRole::poolCoordinator, ThreadRole::poolRun, ThreadRole::messageBoxFade})
      refuseThreadStartsForTest(role, 0);
    BatchWindowTest::TearDown();
  }
  void useFault(const char* rule) {
    SiteKnobs knobs;
    knobs.faults = {*parseFaultRule(rule)};
    site.setKnobs(knobs);
  }
  // Waits for the next message box; it, or an empty one on time-out.
  SeenMessageBox nextBox(std::size_t before, int timeoutMs) {
    if (!testsupport::waitUntil([&] { return boxes.seen().size() > before; }, timeoutMs)) return {};
    return boxes.seen()[before];
  }
};

// A direct video link in 编辑框1, or a page and video info that never end: the parse ends in the
// failure message with the memory bounded. (Under Wine, WinInet reads the rest of an announced
// answer when its handle closes, so the direct link is told only at the runner's limit.)
TEST_F(HostileAnswersTest, AnOversizedOrEndlessAnswerEndsASingleParseInItsFailureMessage) {
  setCurrentPage(0);
  const struct {
    const char* what;
    const char* fault;
    std::string address;
  } cases[] = {
      {"a direct video link of 300 MB", nullptr, site.url(mediaPath(ids::huge, LinkKind::he))},
      {"an endless page and video info", "all=endless", mvAddress(ids::allKinds)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    site.setKnobs({});
    if (c.fault) useFault(c.fault);
    const std::size_t before = boxes.seen().size();
    testsupport::WorkingSetWatch memory;
    const ULONGLONG start = GetTickCount64();
    SetWindowTextA(编辑框1, c.address.c_str());
    PostMessageA(按钮2, BM_CLICK, 0, 0);
    const SeenMessageBox box = nextBox(before, 90000);
    EXPECT_EQ(box.text, kNoLinksMessage);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(listRowCount(超级列表框2), 0);
    EXPECT_LT(memory.growthMb(), 300.0);
    std::printf("[ figure   ] %s: told after %llu ms; working set rose by %.0f MB\n", c.what,
                GetTickCount64() - start, memory.growthMb());
  }
}

// A batch page that drips (WinInet's time-outs are per read) or never ends is told as a page that
// could not be had once the page fetch's limit passes; 按钮1 comes back and the window answers.
TEST_F(HostileAnswersTest, ADrippingOrEndlessBatchPageIsToldAsFailed) {
  setPageFetchLimitForTest(3000);
  for (const char* fault : {"playlist=drip-500", "playlist=endless"}) {
    SCOPED_TRACE(fault);
    useFault(fault);
    const std::size_t before = boxes.seen().size();
    FreezeWatch freeze(window);
    const ULONGLONG start = GetTickCount64();
    startBatch(site.pageUrl("playlist-12"));
    const SeenMessageBox box = nextBox(before, 20000);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(box.text, batchPageFailedMessage);
    EXPECT_TRUE(testsupport::waitUntil([] { return IsWindowEnabled(按钮1) != FALSE; }, 3000));
    EXPECT_EQ(windowText(标签1), batchPageFailedText);
    EXPECT_LT(elapsed, 3000u + 5000u);
    EXPECT_LT(freeze.longest(), 1000u);
    std::printf("[ figure   ] %s: told after %llu ms; the window answered within %llu ms\n", fault,
                elapsed, freeze.longest());
  }
}

// Closing the window while the batch page drips ends the program's wait at once.
TEST_F(HostileAnswersTest, ClosingTheWindowWhileTheBatchPageDripsEndsTheParse) {
  useFault("playlist=drip-500");
  const std::size_t requests = site.rawRequests().size();
  startBatch(site.pageUrl("playlist-12"));
  ASSERT_TRUE(testsupport::waitUntil([&] { return site.rawRequests().size() > requests; }, 5000));
  testsupport::pumpFor(1000);
  const ULONGLONG closedAt = GetTickCount64();
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !IsWindow(window); }, 5000));
  EXPECT_LT(GetTickCount64() - closedAt, 2000u);
}

// A page with a long line of left markers and no right marker after them: the batch finds its
// items, and the window answers all the while.
TEST_F(HostileAnswersTest, AHostilePageForTheMatcherKeepsTheWindowAnswering) {
  useFault("playlist=hostile-15728640");  // 15 MB: the page stays under the answer limit
  FreezeWatch freeze(window);
  const ULONGLONG start = GetTickCount64();
  startBatch(site.pageUrl("playlist-12"));
  ASSERT_TRUE(waitForBatchEnd(120000));
  EXPECT_EQ(windowText(标签1), batchDoneText);
  EXPECT_EQ(sortedRows(rows()), expectedRows(demoListIds("playlist-12")));
  EXPECT_LT(freeze.longest(), 2000u);
  std::printf(
      "[ figure   ] a 15 MB hostile batch page: batch done after %llu ms; the window answered "
      "within %llu ms\n",
      GetTickCount64() - start, freeze.longest());
}

// Titles written in character references are listed decoded, and the files are named after the
// decoded titles by the usual file-name rules, for a single parse and a batch alike. The referenced
// character code page 936 lacks (U+1F3B5) is kept in the file's name.
TEST_F(HostileAnswersTest, TitlesAreDecodedInTheListsAndTheFileNames) {
  const DemoMv& referenced = *findDemoMv(ids::references);
  const std::string title = utf8ToGbk(referenced.title);
  ASSERT_NE(title.find("\"晴天\" <Tom's>"), std::string::npos) << title;
  const std::wstring file = safeWideFileTitle(utf8ToWide(referenced.title)) + L".flv";
  ASSERT_NE(file.find(L"\U0001F3B5"), std::wstring::npos);
  const auto filesInMvFolder = [&] {
    return testsupport::wideFolderEntries(testsupport::widen(mvFolder()));
  };

  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::references)));
  ASSERT_EQ(listRowCount(超级列表框2), 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(listCell(超级列表框2, row, 1), title);
  doubleClickRow(0);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(closingBox().text, "下载完毕!");
  EXPECT_EQ(filesInMvFolder(), std::vector<std::wstring>{file});

  removeProgramFiles();
  setCurrentPage(1);
  startBatch(site.pageUrl("playlist-references"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("playlist-references");
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  std::vector<std::string> titles;
  for (const BatchRow& row : rows()) titles.push_back(row.title);
  EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end());
  EXPECT_NE(
      std::find(titles.begin(), titles.end(), utf8ToGbk(findDemoMv(ids::badFileChars)->title)),
      titles.end())
      << "\"&quot;\" is decoded too";
  for (int row = 0; row < listRowCount(超级列表框1); ++row) listSelectRow(超级列表框1, row, true);
  const std::size_t before = boxes.seen().size();
  PostMessageA(按钮3, BM_CLICK, 0, 0);
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return boxes.seen().size() > before && IsWindowEnabled(按钮3); }, 60000));
  std::vector<std::wstring> expected = {
      file, gbkToWide(safeFileTitle(utf8ToGbk(findDemoMv(ids::badFileChars)->title))) + L".flv"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesInMvFolder(), expected);
}

// A thread that cannot be started ends its parse in a told failure and gives the controls back.
TEST_F(HostileAnswersTest, AThreadThatCannotStartEndsTheParseVisibly) {
  const struct {
    const char* what;
    ThreadRole role;
    int refusals;
    bool batch;
    const char* message;
    const char* status;  // 标签1 afterwards (batch only)
  } cases[] = {
      {"the batch page's fetch", ThreadRole::pageFetch, 1, true, batchPageFailedMessage,
       batchPageFailedText},
      {"the page scan", ThreadRole::pageScan, 1, true, batchWorkFailedMessage, batchWorkFailedText},
      {"the pool's coordinator", ThreadRole::poolCoordinator, 1, true, batchWorkFailedMessage,
       batchWorkFailedText},
      {"a pool thread", ThreadRole::poolRun, 1, true, batchWorkFailedMessage, batchWorkFailedText},
      {"both request threads of a single parse", ThreadRole::request, 2, false, kNoLinksMessage,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setCurrentPage(c.batch ? 1 : 0);
    refuseThreadStartsForTest(c.role, c.refusals);
    const std::size_t before = boxes.seen().size();
    if (c.batch) {
      startBatch(site.pageUrl("playlist-30"));
    } else {
      SetWindowTextA(编辑框1, mvAddress(ids::allKinds).c_str());
      PostMessageA(按钮2, BM_CLICK, 0, 0);
    }
    const SeenMessageBox box = nextBox(before, 20000);
    refuseThreadStartsForTest(c.role, 0);
    EXPECT_EQ(box.text, c.message);
    EXPECT_TRUE(box.skinned);
    if (c.batch) {
      EXPECT_TRUE(testsupport::waitUntil([] { return IsWindowEnabled(按钮1) != FALSE; }, 3000));
      EXPECT_EQ(windowText(标签1), c.status);
      // Nothing of the stopped batch arrives later.
      const int listed = listRowCount(超级列表框1);
      testsupport::pumpFor(1500);
      EXPECT_EQ(listRowCount(超级列表框1), listed);
      EXPECT_EQ(windowText(标签1), c.status);
    }
  }
  // The next batch runs as usual.
  setCurrentPage(1);
  startBatch(site.pageUrl("playlist-gap"));
  ASSERT_TRUE(waitForBatchEnd());
  EXPECT_EQ(windowText(标签1), batchDoneText);
  EXPECT_EQ(listRowCount(超级列表框1), 2);
}

// The download manager refuses a task (here it is still busy with one of its own): the task is
// told as failed in the closing box and 按钮3 comes back, instead of the queue waiting for ever.
TEST_F(HostileAnswersTest, ARefusedDownloadIsToldAndTheQueueGoesOn) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 64 * 1024;
  site.setKnobs(knobs);
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::tiny)));
  DownloadTask busy = downloadTask;
  busy.kind = 0x1000;
  busy.source = site.url(mediaPath(ids::huge, LinkKind::he));
  busy.localFile = mvFolder() + "-busy.flv";
  busy.callback = nullptr;
  ASSERT_TRUE(downloadManager.addTask(busy));
  doubleClickRow(0);
  ASSERT_TRUE(waitForRunEnd(10000));
  EXPECT_EQ(closingBox().text.rfind("下载完毕!", 0), 0u);
  EXPECT_NE(closingBox().text.find(gbkTitle(ids::tiny) + "：下载任务未能启动"), std::string::npos)
      << closingBox().text;
  EXPECT_TRUE(IsWindowEnabled(按钮3));
  downloadManager.end();
  DeleteFileA((mvFolder() + "-busy.flv").c_str());
  DeleteFileA((mvFolder() + "-busy.flv" + std::string(partialSuffix)).c_str());
}

}  // namespace

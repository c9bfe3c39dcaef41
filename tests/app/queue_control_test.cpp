// The user's hold on a running queue, with clicks on the real buttons against the demo site's slow
// video: "暂停" ends the transfer and "继续" takes it up with a range; "停止" ends the run and
// leaves what is missing in the links file; the system is kept awake only while it transfers.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "app/controls.h"
#include "app/download_queue.h"
#include "app/globals.h"
#include "app/links_file.h"
#include "app/list_view.h"
#include "app/queue_control.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "download_window_fixture.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;

namespace {

constexpr unsigned long long videoSize = 512 * 1024;

std::vector<EXECUTION_STATE> executionStates;
EXECUTION_STATE WINAPI recordExecutionState(EXECUTION_STATE state) {
  executionStates.push_back(state);
  return ES_CONTINUOUS;
}

class QueueControlTest : public DownloadWindowTest {
 protected:
  void SetUp() override {
    DownloadWindowTest::SetUp();
    executionStates.clear();
    setExecutionStateSetter(recordExecutionState);
    SiteKnobs knobs;
    knobs.mediaBytesPerSecond = 160 * 1024;  // about three seconds a video
    knobs.mediaSizeOverride = videoSize;
    site.setKnobs(knobs);
  }
  void TearDown() override {
    setExecutionStateSetter(nullptr);
    DownloadWindowTest::TearDown();
  }
  std::vector<SiteLogEntry> mediaRequests() const {
    std::vector<SiteLogEntry> media;
    for (const SiteLogEntry& entry : site.log().entries()) {
      if (entry.kind == RequestKind::media) media.push_back(entry);
    }
    return media;
  }
  // Waits for the first video's transfer to be under way, then clicks `button`; returns the
  // click's tick.
  ULONGLONG clickDuringTheFirstVideo(HWND button) {
    EXPECT_TRUE(testsupport::waitUntil(
        [] { return IsWindowEnabled(按钮4) && downloadManager.doneLength() >= 64 * 1024; }, 10000));
    const ULONGLONG clicked = GetTickCount64();
    PostMessageA(button, BM_CLICK, 0, 0);
    return clicked;
  }
  // The first media request has ended on the site; when, measured from `clicked`.
  long long firstTransferEndAfter(ULONGLONG clicked) {
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return !mediaRequests().empty() && mediaRequests().front().durationMs > 0; }, 5000));
    const SiteLogEntry first = mediaRequests().front();
    EXPECT_FALSE(first.completed);
    return static_cast<long long>(first.startMs + first.durationMs) -
           static_cast<long long>(clicked);
  }
  TextArray linksFileLinks() const {
    TextArray links;
    for (const Text& line : readNonEmptyLines(linksFilePath()))
      links.push_back(linksFileRecord(line).link);
    return links;
  }
};

// The button must end the transfer at once (its goal is within 1 s, printed here); the bound
// asserted is looser so that a loaded machine does not fail the run, and still well short of the
// 2.8 s the video had left when it was clicked, which the site's log would show had it run on.
void expectEndedByTheClick(long long endedAfter) {
  std::printf("queue control: the transfer ended %lld ms after the click (goal 1000)\n",
              endedAfter);
  EXPECT_LE(endedAfter, 2000) << "the transfer ended " << endedAfter << " ms after the click";
}

std::string wholeVideo(int id, LinkKind kind) {
  return mediaBytes(id, kind, 0, static_cast<std::size_t>(videoSize));
}

TEST_F(QueueControlTest, PauseEndsTheTransferAndContinueTakesItUpWithARange) {
  startQueue({{"第一首", ids::plain, LinkKind::hc}, {"第二首", ids::tiny, LinkKind::he}});
  const ULONGLONG clicked = clickDuringTheFirstVideo(按钮4);
  ASSERT_TRUE(testsupport::waitUntil(
      [] { return windowText(标签3) == pausedText && windowText(按钮4) == continueText; }, 3000));
  const long long endedAfter = firstTransferEndAfter(clicked);
  expectEndedByTheClick(endedAfter);
  // Paused: nothing runs (closing the window now has nothing to wait for), nothing new starts,
  // the label stays and both buttons can be pressed.
  EXPECT_FALSE(downloadManager.busy());
  testsupport::pumpFor(1500);
  EXPECT_EQ(mediaRequests().size(), 1u);
  EXPECT_EQ(windowText(标签3), pausedText);
  EXPECT_TRUE(IsWindowEnabled(按钮4) && IsWindowEnabled(按钮5));
  EXPECT_FALSE(IsWindowEnabled(按钮3));
  const std::string part = testsupport::readFile(mvFolder() + "\\第一首.flv.part");
  ASSERT_GT(part.size(), 0u);
  EXPECT_TRUE(testsupport::fileExists(mvFolder() + "\\第一首.flv.resume"));
  EXPECT_EQ(linksFileLinks().size(), 2u) << "both videos are still missing";

  PostMessageA(按钮4, BM_CLICK, 0, 0);
  ASSERT_TRUE(testsupport::waitUntil([] { return windowText(按钮4) == pauseText; }, 3000));
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(closingBox().text, "下载完毕!");
  const std::vector<SiteLogEntry> media = mediaRequests();
  ASSERT_EQ(media.size(), 3u);
  EXPECT_EQ(media[1].mvId, ids::plain);
  EXPECT_EQ(media[1].range, "bytes=" + std::to_string(part.size()) + "-");
  EXPECT_EQ(media[2].mvId, ids::tiny);
  EXPECT_EQ(testsupport::readFile(mvFolder() + "\\第一首.flv"),
            wholeVideo(ids::plain, LinkKind::hc));
  EXPECT_EQ(testsupport::readFile(mvFolder() + "\\第二首.flv"),
            wholeVideo(ids::tiny, LinkKind::he));
  EXPECT_TRUE(linksFileLinks().empty());
  EXPECT_FALSE(IsWindowEnabled(按钮4) || IsWindowEnabled(按钮5));
  EXPECT_EQ(windowText(按钮4), pauseText);
  // Awake while transferring, released on the pause, taken again on "继续", released at the end.
  const EXECUTION_STATE awake = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
  EXPECT_EQ(executionStates,
            (std::vector<EXECUTION_STATE>{awake, ES_CONTINUOUS, awake, ES_CONTINUOUS}));
}

TEST_F(QueueControlTest, StopEndsTheRunAndTheMissingVideosStayInTheLinksFile) {
  startQueue({{"甲", ids::plain, LinkKind::hc},
              {"乙", ids::tiny, LinkKind::he},
              {"丙", ids::onlyFlv, LinkKind::flv}});
  const ULONGLONG clicked = clickDuringTheFirstVideo(按钮5);
  ASSERT_TRUE(waitForRunEnd(5000));
  EXPECT_EQ(closingBox().text, "已停止，还有 3 个视频没有下载");
  const long long endedAfter = firstTransferEndAfter(clicked);
  expectEndedByTheClick(endedAfter);
  testsupport::pumpFor(1000);
  EXPECT_EQ(mediaRequests().size(), 1u) << "nothing starts after the stop";
  EXPECT_EQ(linksFileLinks(),
            (TextArray{mediaLink(ids::plain, LinkKind::hc, defaultMediaDomain, site.port()),
                       mediaLink(ids::tiny, LinkKind::he, defaultMediaDomain, site.port()),
                       mediaLink(ids::onlyFlv, LinkKind::flv, defaultMediaDomain, site.port())}));
  EXPECT_TRUE(testsupport::fileExists(mvFolder() + "\\甲.flv.part"));
  EXPECT_TRUE(IsWindowEnabled(按钮3));
  EXPECT_FALSE(IsWindowEnabled(按钮4) || IsWindowEnabled(按钮5));
  EXPECT_EQ(windowText(标签1), "任务已完成，等候指令……");
  const EXECUTION_STATE awake = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
  EXPECT_EQ(executionStates, (std::vector<EXECUTION_STATE>{awake, ES_CONTINUOUS}));
}

}  // namespace

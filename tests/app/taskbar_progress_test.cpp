// The taskbar button through a download run, with the real buttons against the demo site: the
// calls are recorded where they leave for the system's taskbar list, so the test sees the button's
// states and values in order; a second test hands them on to the system's ITaskbarList3.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "app/controls.h"
#include "app/globals.h"
#include "app/queue_control.h"
#include "app/taskbar_progress.h"
#include "download_window_fixture.h"
#include "site/knobs.h"
#include "support/wait.h"

using namespace demosite;

namespace {

struct TaskbarCall {
  HWND window = nullptr;
  bool isState = false;
  TBPFLAG state = TBPF_NOPROGRESS;
  ULONGLONG done = 0, total = 0;
  HRESULT result = S_OK;
};
std::vector<TaskbarCall> taskbarCalls;
bool handOnToSystem = false;

HRESULT recordState(HWND window, TBPFLAG state) {
  TaskbarCall call{.window = window, .isState = true, .state = state};
  if (handOnToSystem) call.result = systemTaskbarCalls().setState(window, state);
  taskbarCalls.push_back(call);
  return call.result;
}

HRESULT recordValue(HWND window, ULONGLONG done, ULONGLONG total) {
  TaskbarCall call{.window = window, .done = done, .total = total};
  if (handOnToSystem) call.result = systemTaskbarCalls().setValue(window, done, total);
  taskbarCalls.push_back(call);
  return call.result;
}

constexpr TaskbarCalls recordingCalls{recordState, recordValue};

class TaskbarProgressTest : public DownloadWindowTest {
 protected:
  void SetUp() override {
    DownloadWindowTest::SetUp();
    taskbarCalls.clear();
    handOnToSystem = false;
    setTaskbarCalls(&recordingCalls);
  }
  void TearDown() override {
    setTaskbarCalls(nullptr);
    DownloadWindowTest::TearDown();
  }
  std::vector<TBPFLAG> states() const {
    std::vector<TBPFLAG> seen;
    for (const TaskbarCall& call : taskbarCalls)
      if (call.isState) seen.push_back(call.state);
    return seen;
  }
};

TEST_F(TaskbarProgressTest, TheButtonFollowsTheQueueThroughPauseFailureAndEnd) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 256 * 1024;  // about a second a video
  knobs.mediaSizeOverride = 256 * 1024;
  knobs.faults.push_back(*parseFaultRule("media:1010=404"));
  site.setKnobs(knobs);
  startQueue({{"第一首", ids::plain, LinkKind::hc},
              {"第二首", ids::tiny, LinkKind::he},
              {"第三首", ids::onlyFlv, LinkKind::flv}});
  // Paused in the middle of the first video, then taken up again.
  ASSERT_TRUE(testsupport::waitUntil(
      [] { return IsWindowEnabled(按钮4) && downloadManager.doneLength() >= 64 * 1024; }, 10000));
  PostMessageA(按钮4, BM_CLICK, 0, 0);
  ASSERT_TRUE(testsupport::waitUntil([] { return queuePaused(); }, 3000));
  testsupport::pumpFor(300);
  PostMessageA(按钮4, BM_CLICK, 0, 0);
  ASSERT_TRUE(waitForRunEnd());

  EXPECT_EQ(states(), (std::vector<TBPFLAG>{TBPF_NORMAL, TBPF_PAUSED, TBPF_NORMAL, TBPF_ERROR,
                                            TBPF_NOPROGRESS}));
  // The values: of the whole queue, never falling, none while paused, from nothing to all of it,
  // with steps inside a video; the error comes once the first video is whole.
  ULONGLONG last = 0;
  int values = 0, insideTheFirst = 0;
  bool paused = false, failed = false;
  for (const TaskbarCall& call : taskbarCalls) {
    EXPECT_EQ(call.window, window);
    if (call.isState) {
      paused = call.state == TBPF_PAUSED;
      if (call.state == TBPF_ERROR) {
        failed = true;
        EXPECT_GE(last, 1000u) << "the second video fails after the first is whole";
      }
      continue;
    }
    EXPECT_FALSE(paused) << "a value while paused: " << call.done;
    EXPECT_EQ(call.total, 3 * kTaskbarStepsPerVideo);
    EXPECT_GE(call.done, last) << "after " << values << " values";
    if (values == 0) EXPECT_EQ(call.done, 0u);
    if (call.done > 0 && call.done < kTaskbarStepsPerVideo) ++insideTheFirst;
    last = call.done;
    ++values;
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(last, 3 * kTaskbarStepsPerVideo);
  EXPECT_GE(insideTheFirst, 2) << "the first video's own share moves the button";
  // The last call clears the button.
  ASSERT_FALSE(taskbarCalls.empty());
  EXPECT_TRUE(taskbarCalls.back().isState && taskbarCalls.back().state == TBPF_NOPROGRESS);
}

TEST_F(TaskbarProgressTest, ARunWithoutFailureEndsWithoutTheErrorColour) {
  startQueue({{"甲", ids::tiny, LinkKind::he}, {"乙", ids::onlyFlv, LinkKind::flv}});
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(states(), (std::vector<TBPFLAG>{TBPF_NORMAL, TBPF_NOPROGRESS}));
}

TEST_F(TaskbarProgressTest, TheSystemTaskbarListTakesTheCallsWhereTheSystemHasOne) {
  const bool available = systemTaskbarAvailable();
  std::printf("taskbar: CoCreateInstance(CLSID_TaskbarList) and HrInit %s\n",
              available ? "succeeded" : "failed");
  if (!available) GTEST_SKIP() << "this system offers no ITaskbarList3";
  handOnToSystem = true;
  startQueue({{"甲", ids::tiny, LinkKind::he}});
  ASSERT_TRUE(waitForRunEnd());
  ASSERT_GE(taskbarCalls.size(), 3u);
  for (const TaskbarCall& call : taskbarCalls)
    EXPECT_EQ(call.result, S_OK) << (call.isState ? "state " : "value ")
                                 << (call.isState ? call.state : call.done);
}

}  // namespace

// The word at the end of a download run: with another window in the foreground the taskbar button
// flashes and the notification area's real icon shows the balloon; the balloon's end or a click on
// it takes the icon away, the click bringing the window to the front. The calls go to the system
// and are recorded on their way.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/done_notice.h"
#include "app/list_view.h"
#include "app/download_queue.h"
#include "download_window_fixture.h"
#include "site/knobs.h"
#include "support/wait.h"
#include "text/encoding.h"
#include "text/unique_handle.h"

using namespace demosite;

namespace {

struct IconCall {
  DWORD action = 0;
  NOTIFYICONDATAW data{};
  BOOL result = FALSE;
};
std::vector<IconCall> iconCalls;
std::vector<FLASHWINFO> flashes;

BOOL WINAPI recordIcon(DWORD action, PNOTIFYICONDATAW data) {
  const BOOL result = Shell_NotifyIconW(action, data);
  iconCalls.push_back({action, *data, result});
  return result;
}

BOOL WINAPI recordFlash(PFLASHWINFO info) {
  flashes.push_back(*info);
  return FlashWindowEx(info);
}

constexpr DoneNoticeCalls recordingCalls{recordIcon, recordFlash};

std::vector<DWORD> iconActions() {
  std::vector<DWORD> actions;
  for (const IconCall& call : iconCalls) actions.push_back(call.action);
  return actions;
}

// Whether the notification area still holds the notice's icon: a change to a gone icon fails.
bool iconInNotificationArea(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kDoneNoticeIconId;
  data.uFlags = NIF_TIP;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

class DoneNoticeTest : public DownloadWindowTest {
 protected:
  void SetUp() override {
    DownloadWindowTest::SetUp();
    iconCalls.clear();
    flashes.clear();
    setDoneNoticeCalls(&recordingCalls);
  }
  void TearDown() override {
    elsewhere.reset();
    DownloadWindowTest::TearDown();
    setDoneNoticeCalls(nullptr);
  }
  // The user is busy in another window while the queue runs.
  void workElsewhere() {
    elsewhere.reset(CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 600, 100, 200,
                                    100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(elsewhere);
    SetForegroundWindow(elsewhere.get());
    testsupport::pumpMessages();
    ASSERT_EQ(GetForegroundWindow(), elsewhere.get());
  }
  // Runs a queue of two videos (about half a second each) to its closing box, which the box
  // closer answers; the click on "批量下载" brings the window up, so the user turns to another
  // window after it when `elsewhere` is set.
  void runTwoVideos(bool goElsewhere) {
    SiteKnobs knobs;
    knobs.mediaBytesPerSecond = 256 * 1024;
    knobs.mediaSizeOverride = 128 * 1024;
    site.setKnobs(knobs);
    const std::size_t closedBefore = closingBoxes();
    // Videos not saved by an earlier round, so each round downloads its two.
    const std::vector<std::vector<QueuedRow>> rounds = {
        {{"甲", ids::tiny, LinkKind::he}, {"乙", ids::onlyFlv, LinkKind::flv}},
        {{"丙", ids::plain, LinkKind::hc}, {"丁", ids::hdAndHe, LinkKind::he}}};
    listDeleteAllRows(超级列表框1);
    startQueue(rounds[runs++ % rounds.size()]);
    ASSERT_TRUE(testsupport::waitUntil([] { return downloadRunUnderway(); }, 5000));
    if (goElsewhere) {
      workElsewhere();
    } else {
      ASSERT_EQ(GetForegroundWindow(), window) << "the click brought the window up";
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return closingBoxes() > closedBefore && IsWindowEnabled(按钮3); }, 60000));
  }
  std::size_t closingBoxes() const {
    std::size_t count = 0;
    for (const SeenMessageBox& box : boxes.seen()) count += box.caption == "信息：";
    return count;
  }
  // The user is still elsewhere when the shell reports on the balloon.
  void backElsewhere() {
    SetForegroundWindow(elsewhere.get());
    testsupport::pumpMessages();
    ASSERT_EQ(GetForegroundWindow(), elsewhere.get());
  }
  UniqueHandle<NullEmptyTraits<HWND, DestroyWindow>> elsewhere;
  int runs = 0;
};

TEST_F(DoneNoticeTest, ARunEndingBehindAnotherWindowFlashesAndShowsTheBalloon) {
  runTwoVideos(true);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(flashes[0].hwnd, window);
  EXPECT_EQ(flashes[0].dwFlags, static_cast<DWORD>(FLASHW_TRAY | FLASHW_TIMERNOFG));
  ASSERT_FALSE(iconCalls.empty());
  const IconCall& added = iconCalls.front();
  EXPECT_EQ(added.action, static_cast<DWORD>(NIM_ADD));
  EXPECT_TRUE(added.result) << "the system took the icon";
  EXPECT_TRUE(added.data.uFlags & NIF_INFO);
  EXPECT_EQ(added.data.dwInfoFlags & NIIF_ICON_MASK, static_cast<DWORD>(NIIF_INFO));
  EXPECT_EQ(std::wstring(added.data.szInfo), L"\u4E0B\u8F7D\u5B8C\u6BD5\uFF1A2 \u4E2A\u89C6\u9891");
  EXPECT_EQ(wideToGbk(added.data.szInfo), doneNoticeText(2));
  EXPECT_EQ(doneNoticeText(2), "下载完毕：2 个视频");
  EXPECT_TRUE(doneNoticeShown());
  EXPECT_TRUE(iconInNotificationArea(doneNoticeWindow()));

  // A click on the balloon, as the shell reports it: the window comes to the front, the icon goes.
  backElsewhere();
  SendMessageA(doneNoticeWindow(), kDoneNoticeMessage, 0,
               MAKELPARAM(NIN_BALLOONUSERCLICK, kDoneNoticeIconId));
  testsupport::pumpMessages();
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_FALSE(doneNoticeShown());
  ASSERT_FALSE(iconCalls.empty());
  EXPECT_EQ(iconCalls.back().action, static_cast<DWORD>(NIM_DELETE));
  EXPECT_TRUE(iconCalls.back().result);
  EXPECT_FALSE(iconInNotificationArea(doneNoticeWindow()));
}

TEST_F(DoneNoticeTest, TheIconGoesWithItsBalloonOrWithTheWindow) {
  for (const bool closeTheWindow : {false, true}) {
    SCOPED_TRACE(closeTheWindow ? "window closed" : "balloon timed out");
    iconCalls.clear();
    runTwoVideos(true);
    ASSERT_TRUE(doneNoticeShown());
    const HWND owner = doneNoticeWindow();
    ASSERT_TRUE(iconInNotificationArea(owner));
    if (closeTheWindow) {
      DestroyWindow(window);
      window = nullptr;
    } else {
      backElsewhere();
      SendMessageA(owner, kDoneNoticeMessage, 0, MAKELPARAM(NIN_BALLOONTIMEOUT, kDoneNoticeIconId));
      EXPECT_NE(GetForegroundWindow(), window) << "only a click brings the window up";
    }
    testsupport::pumpMessages();
    EXPECT_FALSE(doneNoticeShown());
    EXPECT_EQ(iconActions().back(), static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(iconInNotificationArea(owner));
  }
}

TEST_F(DoneNoticeTest, ARunEndingInFrontSaysNothingMore) {
  runTwoVideos(false);
  EXPECT_TRUE(flashes.empty());
  EXPECT_TRUE(iconCalls.empty());
  EXPECT_FALSE(doneNoticeShown());
}

}  // namespace

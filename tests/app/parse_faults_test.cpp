// Parses that must not corrupt each other, in a real main window against the demo site: a batch
// started while a download runs, a second single-parse click during a parse, a batch page that
// cannot be fetched, and a batch page that is slow or never answered while the window must keep
// working.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "app/batch_parse.h"
#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "batch_window_fixture.h"
#include "site/catalogue.h"
#include "site/media.h"
#include "support/wait.h"

using namespace demosite;

namespace {

constexpr const char* kPageFailedMessage = "获取页面失败，请检查地址或网络连接！";

std::vector<int> playlistIds(const char* name) {
  for (const auto& list : demoPlaylists())
    if (list.name == name) return list.ids;
  return {};
}

// Counts, on the window's own thread, how often a window is given one particular text.
class SetTextCounter {
 public:
  SetTextCounter(HWND window, std::string text) : window_(window), text_(std::move(text)) {
    SetPropA(window_, kProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SetTextCounter::proc)));
  }
  ~SetTextCounter() {
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    RemovePropA(window_, kProperty);
  }
  SetTextCounter(const SetTextCounter&) = delete;
  SetTextCounter& operator=(const SetTextCounter&) = delete;
  int count() const { return count_; }

 private:
  static constexpr const char* kProperty = "QvTest_SetTextCounter";
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<SetTextCounter*>(GetPropA(window, kProperty));
    if (message == WM_SETTEXT && lParam && self->text_ == reinterpret_cast<const char*>(lParam))
      ++self->count_;
    return CallWindowProcA(self->previous_, window, message, wParam, lParam);
  }

  HWND window_;
  std::string text_;
  WNDPROC previous_ = nullptr;
  int count_ = 0;
};

// Asks the main window from another thread to handle a posted message and to paint, and notes how
// long each took. The window's procedure is wrapped for the probe's lifetime.
class AnswerProbe {
 public:
  static constexpr UINT kProbeMessage = WM_APP + 0x2F0;

  explicit AnswerProbe(HWND window) : window_(window) {
    current = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerProbe::proc)));
  }
  ~AnswerProbe() {
    if (IsWindow(window_))
      SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    current = nullptr;
  }
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;

  // From another thread: posts the message, invalidates the window and waits up to `limitMs` for
  // both to be handled. The longer of the two times, or `limitMs` + 1 when either did not come.
  ULONGLONG ask(ULONGLONG limitMs) {
    handledAt_ = 0;
    paintedAt_ = 0;
    const ULONGLONG start = GetTickCount64();
    PostMessageA(window_, kProbeMessage, 0, 0);
    InvalidateRect(window_, nullptr, FALSE);
    while (GetTickCount64() - start <= limitMs) {
      if (handledAt_ && paintedAt_) return std::max(handledAt_.load(), paintedAt_.load()) - start;
      Sleep(5);
    }
    return limitMs + 1;
  }

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AnswerProbe* self = current;
    if (message == kProbeMessage) self->handledAt_ = GetTickCount64();
    if (message == WM_PAINT) self->paintedAt_ = GetTickCount64();
    return CallWindowProcA(self->previous_, window, message, wParam, lParam);
  }

  static inline AnswerProbe* current = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
  std::atomic<ULONGLONG> handledAt_{0};
  std::atomic<ULONGLONG> paintedAt_{0};
};

class ParseFaultsTest : public BatchWindowTest {
 protected:
  void useFault(const char* rule) {
    SiteKnobs knobs;
    knobs.faults = {*parseFaultRule(rule)};
    site.setKnobs(knobs);
  }
  // Every row a single parse of the MV lists, in quality order.
  std::vector<BatchRow> expectedSingleRows(int id) const {
    static const char* const captions[] = {"", "超清", "高清", "普清", "普清", "普清"};
    std::vector<BatchRow> rows;
    const DemoMv& mv = *findDemoMv(id);
    for (LinkKind kind : allLinkKinds) {
      if (!mv.offers(kind)) continue;
      rows.push_back({captions[static_cast<int>(kind)], gbkTitle(id),
                      mediaLink(id, kind, defaultMediaDomain, site.port())});
    }
    return rows;
  }
};

// A download writes 进度条1 all the time; the batch counts its items itself, so it still ends
// exactly once, with every MV's own row.
TEST_F(ParseFaultsTest, ABatchStartedDuringADownloadCompletesOnceWithItsOwnRows) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 64 * 1024;  // 6 MB: the download runs all through the batch
  knobs.setLatency(RequestKind::videoInfo, 150);
  site.setKnobs(knobs);
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::allKinds)));
  doubleClickRow(0);
  ASSERT_TRUE(
      testsupport::waitUntil([] { return windowText(标签1).rfind("下载中", 0) == 0; }, 5000));
  ASSERT_FALSE(IsWindowEnabled(按钮3));

  setCurrentPage(1);
  SetTextCounter completions(标签1, batchDoneText);
  startBatch(site.pageUrl("playlist-30"));
  ASSERT_TRUE(testsupport::waitUntil([&] { return completions.count() > 0; }, 30000))
      << listRowCount(超级列表框1) << " rows, no completion";
  const std::vector<int> ids = playlistIds("playlist-30");
  ASSERT_EQ(ids.size(), 30u);
  // Each row's title and link belong to the same MV, and every MV has its row.
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_EQ(completions.count(), 1);
  EXPECT_TRUE(IsWindowEnabled(按钮1));
  EXPECT_FALSE(IsWindowEnabled(按钮3)) << "the download should still be running";
}

// A second "单曲解析" click while a parse runs starts nothing: the list holds one MV's rows.
TEST_F(ParseFaultsTest, ASecondSingleParseClickDuringAParseLeavesOneMvsRows) {
  setCurrentPage(0);
  struct Case {
    const char* when;
    int second;  // the MV whose address the second click parses
  };
  const Case cases[] = {{"during the page fetch", ids::allKinds},
                        {"during the row delays", ids::plain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    listDeleteAllRows(超级列表框2);
    SetWindowTextA(分组框4, "分析结果");
    SetWindowTextA(编辑框1, mvAddress(ids::allKinds).c_str());
    PostMessageA(按钮2, BM_CLICK, 0, 0);
    std::atomic<bool> clicked{false};
    std::thread second;
    if (c.second == ids::allKinds) {
      PostMessageA(按钮2, BM_CLICK, 0, 0);  // waits in the queue until the first parse pumps
      clicked = true;
    } else {
      // Once the first row is there, the parse is inside its row delays.
      second = std::thread([&, address = mvAddress(c.second)] {
        while (listRowCount(超级列表框2) == 0) Sleep(5);
        SetWindowTextA(编辑框1, address.c_str());
        PostMessageA(按钮2, BM_CLICK, 0, 0);
        clicked = true;
      });
    }
    // The condition is looked at only between handlers, so a finished wait means every parse ended.
    const bool ended = testsupport::waitUntil(
        [&] { return clicked && windowText(分组框4) == "解析完毕！"; }, 30000);
    if (second.joinable()) second.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(listRows(超级列表框2), expectedSingleRows(ids::allKinds));
  }
  // The click after a parse has ended parses as usual.
  ASSERT_TRUE(parse(mvAddress(ids::plain)));
  EXPECT_EQ(listRows(超级列表框2), expectedSingleRows(ids::plain));
  EXPECT_TRUE(boxes.seen().empty());
}

// A batch page that cannot be fetched is told as such, not as a finished batch.
TEST_F(ParseFaultsTest, ABatchPageThatCannotBeFetchedIsToldAndTheButtonComesBack) {
  struct Case {
    const char* fault;  // none: the address names a port where nothing listens
    std::string address;
  };
  const Case cases[] = {
      {"playlist=refuse", site.pageUrl("playlist-12")},
      {"fanclub=refuse", site.pageUrl("fanclub-12")},
      {"playlist=404", site.pageUrl("playlist-12")},
      {nullptr, "http://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/playlist/12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.fault) useFault(c.fault);
    const std::size_t before = boxes.seen().size();
    startBatch(c.address);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return boxes.seen().size() > before && IsWindowEnabled(按钮1); }, 20000));
    EXPECT_EQ(boxes.seen().back().text, kPageFailedMessage);
    EXPECT_EQ(boxes.seen().back().caption, "提示信息");
    EXPECT_TRUE(boxes.seen().back().skinned);
    EXPECT_NE(windowText(标签1), batchDoneText);
    EXPECT_EQ(listRowCount(超级列表框1), 0);
  }
  EXPECT_TRUE(videoInfoRequests().empty());
  // A page that is there again parses as usual.
  site.setKnobs({});
  startBatch(site.pageUrl("playlist-gap"));
  ASSERT_TRUE(waitForBatchEnd());
  EXPECT_EQ(windowText(标签1), batchDoneText);
  EXPECT_EQ(listRowCount(超级列表框1), 2);
}

// While the batch page is awaited the window answers; a slow page is still parsed, and closing
// the window while the page never comes ends the parse at once.
TEST_F(ParseFaultsTest, TheWindowKeepsAnsweringWhileTheBatchPageIsFetched) {
  struct Case {
    const char* what;
    bool hang;
  };
  for (const Case& c : {Case{"a slow page", false}, Case{"a page that never comes", true}}) {
    SCOPED_TRACE(c.what);
    SiteKnobs knobs;
    if (c.hang) {
      knobs.faults = {*parseFaultRule("playlist=hang")};
    } else {
      knobs.setLatency(RequestKind::playlist, 2500);
    }
    site.setKnobs(knobs);
    const std::size_t pageRequests = site.rawRequests().size();
    AnswerProbe probe(window);
    std::vector<ULONGLONG> answers;
    std::atomic<ULONGLONG> closedAt{0};
    std::atomic<bool> probed{false};
    startBatch(site.pageUrl("playlist-12"));
    std::thread asker([&] {
      while (site.rawRequests().size() == pageRequests) Sleep(5);  // the page is being awaited
      for (int i = 0; i < 2; ++i) {
        answers.push_back(probe.ask(1000));
        Sleep(200);
      }
      probed = true;
      if (c.hang) {
        closedAt = GetTickCount64();
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
    });
    const bool ended = testsupport::waitUntil(
        [&] { return probed && (c.hang ? !IsWindow(window) : windowText(标签1) == batchDoneText); },
        90000);
    const ULONGLONG endedAt = GetTickCount64();
    asker.join();
    ASSERT_TRUE(ended);
    for (ULONGLONG ms : answers)
      EXPECT_LE(ms, 1000u) << "a posted message and a paint took " << ms << " ms";
    std::printf("[ figure   ] %s: answered a posted message and a paint in %llu and %llu ms\n",
                c.what, answers.at(0), answers.at(1));
    if (c.hang) {
      // The click handler has returned once the wait above could look at its condition.
      EXPECT_LT(endedAt - closedAt, 2000u);
      std::printf("[ figure   ] the parse ended %llu ms after the window was closed\n",
                  endedAt - closedAt.load());
    } else {
      EXPECT_EQ(sortedRows(rows()), expectedRows(playlistIds("playlist-12")));
      EXPECT_TRUE(IsWindowEnabled(按钮1));
    }
  }
}

}  // namespace

// One window per program folder, as users start the program: a later start in the same folder
// hands its address to the window already running and ends; a copy in another folder is another
// tool with a window of its own.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "program_process.h"
#include "site/catalogue.h"
#include "site/demo_site.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;
using testsupport::widen;

namespace {

// The program's window as another process sees it. Children are listed in creation order: the
// single page's control comes before the batch page's (编辑框1 before 编辑框2, 超级列表框2 before
// 超级列表框1).
struct ProgramView {
  HWND singleBox = nullptr, batchBox = nullptr, singleList = nullptr, batchList = nullptr;

  explicit ProgramView(HWND window) {
    const std::vector<HWND> edits = childrenOfClass(window, "Edit");
    const std::vector<HWND> lists = childrenOfClass(window, WC_LISTVIEWA);
    if (edits.size() == 2 && lists.size() == 2) {
      singleBox = edits[0];
      batchBox = edits[1];
      singleList = lists[0];
      batchList = lists[1];
    }
  }
  bool complete() const { return singleBox && batchBox && singleList && batchList; }

  static std::string text(HWND control) {
    char text[1024] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, 5000, &result);
    return text;
  }
  static int rows(HWND list) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &result)
               ? static_cast<int>(result)
               : -1;
  }
};

// Main windows of every process, this test's own included.
int mainWindowCount() {
  int count = 0;
  for (HWND window = FindWindowA(kMainWindowClass, nullptr); window;
       window = FindWindowExA(nullptr, window, kMainWindowClass, nullptr))
    ++count;
  return count;
}

int rowsWithLinks(const std::vector<int>& ids) {
  int count = 0;
  for (int id : ids) {
    const DemoMv* mv = findDemoMv(id);
    if (mv && mv->kinds != 0) ++count;
  }
  return count;
}

bool siteAnsweredVideoInfo(const DemoSite& site, int id) {
  for (const SiteLogEntry& entry : site.log().entries()) {
    if (entry.kind == RequestKind::videoInfo && entry.mvId == id) return true;
  }
  return false;
}

}  // namespace

TEST(ProgramInstanceName, OneFolderGivesOneNameWhateverItsCase) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  const Case cases[] = {
      {L"C:\\Tools\\Qorvandu", L"c:\\tools\\QORVANDU", true},
      {L"C:\\Tools\\Qorvandu", L"C:\\Tools\\Qorvandu\\", true},
      {L"C:\\工具\\视频", L"C:\\工具\\视频", true},
      {L"C:\\Tools\\Qorvandu", L"C:\\Tools\\Qorvandu2", false},
      {L"C:\\工具\\视频", L"C:\\工具\\音频", false},
      {L"C:\\A\\Tool", L"D:\\A\\Tool", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
    EXPECT_EQ(instanceBlockName(c.a) == instanceBlockName(c.b), c.same);
    // A kernel object name takes no backslash after its namespace.
    EXPECT_EQ(instanceBlockName(c.a).find(L'\\', 6), std::wstring::npos);
  }
}

// The first start's window takes a later start's MV address and lists its rows, then a playlist
// address (the batch page comes up and lists the batch), a start without an address (nothing
// changes) and text that is no address (shown, not parsed). Every later start ends by itself and
// shows no window; the first window is the only one throughout.
TEST(ProgramInstances, LaterStartsInTheFolderHandTheirAddressToTheFirstWindow) {
  DemoSite site;
  ASSERT_TRUE(site.start());
  const int windowsBefore = mainWindowCount();
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr);
  const ProgramView view(program.window);
  ASSERT_TRUE(view.complete());
  EXPECT_EQ(mainWindowCount(), windowsBefore + 1);

  const std::string mv = site.url("/video/" + std::to_string(ids::allKinds));
  const ULONGLONG startedAt = GetTickCount64();
  ProgramProcess::LaterStart later = program.startAgainWith(widen(mv), 15000);
  std::printf("[ figure   ] a later start handed its address over and ended after %llu ms\n",
              GetTickCount64() - startedAt);
  EXPECT_EQ(later.exitCode, 0u) << "the later start did not end";
  EXPECT_FALSE(later.showedWindow);
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return ProgramView::rows(view.singleList) == 5; }, 20000))
      << "rows listed: " << ProgramView::rows(view.singleList);
  EXPECT_EQ(ProgramView::text(view.singleBox), mv);
  EXPECT_TRUE(IsWindowVisible(view.singleBox));
  EXPECT_TRUE(siteAnsweredVideoInfo(site, ids::allKinds));

  const DemoList& playlist = *findDemoPlaylist("/playlist/12");
  const std::string batch = site.url(playlist.path);
  later = program.startAgainWith(L"\"" + widen(batch) + L"\"", 15000);
  EXPECT_EQ(later.exitCode, 0u);
  EXPECT_FALSE(later.showedWindow);
  const int expectedRows = rowsWithLinks(playlist.ids);
  ASSERT_GT(expectedRows, 0);
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return ProgramView::rows(view.batchList) == expectedRows; }, 30000))
      << "batch rows: " << ProgramView::rows(view.batchList) << " of " << expectedRows;
  EXPECT_TRUE(IsWindowVisible(view.batchBox));
  EXPECT_FALSE(IsWindowVisible(view.singleBox));
  EXPECT_EQ(ProgramView::text(view.batchBox), batch);

  // Without an address the window only comes forward: the page and the boxes stay.
  later = program.startAgainWith(L"", 15000);
  EXPECT_EQ(later.exitCode, 0u);
  EXPECT_FALSE(later.showedWindow);
  testsupport::pumpFor(300);
  EXPECT_TRUE(IsWindowVisible(view.batchBox));
  EXPECT_EQ(ProgramView::text(view.batchBox), batch);

  // Text that is no address, in characters outside the ANSI code page's ASCII part: shown on the
  // single page, the rows of the earlier parse untouched.
  const int pageRequests = static_cast<int>(site.log().entries().size());
  later = program.startAgainWith(L"\"不是 地址\"", 15000);
  EXPECT_EQ(later.exitCode, 0u);
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return ProgramView::text(view.singleBox) == "不是 地址"; }, 10000))
      << ProgramView::text(view.singleBox);
  EXPECT_TRUE(IsWindowVisible(view.singleBox));
  testsupport::pumpFor(300);
  EXPECT_EQ(ProgramView::rows(view.singleList), 5);
  EXPECT_EQ(static_cast<int>(site.log().entries().size()), pageRequests);

  EXPECT_EQ(mainWindowCount(), windowsBefore + 1);
  EXPECT_EQ(findProgramWindow(program.processId()), program.window);
  PostMessageA(program.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.waitForExit(20000), 0u);
}

// The first start's own address is taken the same way.
TEST(ProgramInstances, AFirstStartWithAnAddressParsesIt) {
  DemoSite site;
  ASSERT_TRUE(site.start());
  const std::string mv = site.url("/video/" + std::to_string(ids::hdAndHe));
  ProgramProcess program({}, mv);
  ASSERT_NE(program.window, nullptr);
  const ProgramView view(program.window);
  ASSERT_TRUE(view.complete());
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return ProgramView::rows(view.singleList) == 2; }, 20000))
      << "rows listed: " << ProgramView::rows(view.singleList);
  EXPECT_EQ(ProgramView::text(view.singleBox), mv);
}

// Two copies in two folders are two tools: both run, and a later start goes to its own folder's
// window only.
TEST(ProgramInstances, CopiesInTwoFoldersRunSideBySide) {
  ProgramProcess first;
  ProgramProcess second;
  ASSERT_NE(first.window, nullptr);
  ASSERT_NE(second.window, nullptr) << "the copy in another folder did not show its window";
  EXPECT_NE(first.window, second.window);
  const ProgramView firstView(first.window);
  const ProgramView secondView(second.window);
  ASSERT_TRUE(firstView.complete() && secondView.complete());

  const ProgramProcess::LaterStart later = second.startAgainWith(L"第二个工具", 15000);
  EXPECT_EQ(later.exitCode, 0u);
  EXPECT_FALSE(later.showedWindow);
  EXPECT_TRUE(testsupport::waitUntil(
      [&] { return ProgramView::text(secondView.singleBox) == "第二个工具"; }, 10000));
  EXPECT_EQ(ProgramView::text(firstView.singleBox), "");
  EXPECT_NE(findProgramWindow(first.processId()), nullptr);
  EXPECT_NE(findProgramWindow(second.processId()), nullptr);
}

// A minimized window comes back when the program is started again.
TEST(ProgramInstances, ALaterStartRestoresAMinimizedWindow) {
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr);
  ShowWindowAsync(program.window, SW_MINIMIZE);
  ASSERT_TRUE(testsupport::waitUntil([&] { return IsIconic(program.window) != FALSE; }, 5000));
  const ProgramProcess::LaterStart later = program.startAgainWith(L"", 15000);
  EXPECT_EQ(later.exitCode, 0u);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !IsIconic(program.window); }, 5000));
  EXPECT_TRUE(IsWindowVisible(program.window));
}

// The clipboard's address offered as the main window is activated: into the visible page's empty
// box, of that page's kind only, selected, and nothing started.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "app/clipboard_address.h"
#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "support/wait.h"

namespace {

// Replaces the clipboard's content with the text (nothing for null).
void putOnClipboard(HWND owner, const wchar_t* text) {
  // Another program may hold the clipboard for a moment, hence the retries for up to two seconds.
  // A failed assertion leaves only this helper, not the calling test.
  ASSERT_TRUE(testsupport::waitUntil([&] { return OpenClipboard(owner) != FALSE; }, 2000));
  // Emptying also makes the owner window the clipboard's owner; with null text nothing more is
  // stored.
  EmptyClipboard();
  if (text) {
    // The terminating null is counted because CF_UNICODETEXT ends with one: L"abc" takes 4 * 2 = 8
    // bytes.
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    const HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(global), text, bytes);
    GlobalUnlock(global);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!SetClipboardData(CF_UNICODETEXT, global)) GlobalFree(global);
  }
  CloseClipboard();
}

// Adds a second top-level window that owns the clipboard and takes the activation away from the
// main window.
class ClipboardAddressTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    other = CreateWindowExA(0, "Static", "other", WS_POPUP | WS_VISIBLE, 600, 50, 100, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
  }
  void TearDown() override {
    // The clipboard is emptied while its owner window still exists, so no address is left for a
    // later test.
    putOnClipboard(other, nullptr);
    DestroyWindow(other);
    MainWindowTest::TearDown();
  }
  // Another window of the desktop is active, then the main window again.
  void activateAgain() {
    // The other window must go first: activating a window that is already active brings no new
    // activation. SetActiveWindow works on the calling thread's windows, which is why the test
    // creates this one itself.
    SetActiveWindow(other);
    testsupport::pumpMessages();
    SetActiveWindow(window);
    testsupport::pumpMessages();
  }

  HWND other = nullptr;
};

}  // namespace

TEST_F(ClipboardAddressTest, AnAddressOfThePagesKindFillsItsEmptyBoxSelected) {
  struct Case {
    int page;
    const char* boxText;       // typed before the activation
    const wchar_t* clipboard;  // null: an empty clipboard
    const char* expected;      // the box afterwards
  };
  // The rows cover trimmed white space with the scheme's capitals kept, addresses of the other
  // page's kind, typed text that must stay, and text that is no whole http or https address.
  const Case cases[] = {
      {0, "", L"http://velvora.test/video/1001", "http://velvora.test/video/1001"},
      {0, "", L"  HTTPS://velvora.test/video/7\r\n", "HTTPS://velvora.test/video/7"},
      {0, "", L"http://velvora.test/playlist/12", ""},
      {0, "", L"http://velvora.test/fanclub/2001/mv", ""},
      {1, "", L"http://velvora.test/playlist/12", "http://velvora.test/playlist/12"},
      {1, "", L"https://velvora.test/fanclub/2001/mv", "https://velvora.test/fanclub/2001/mv"},
      {1, "", L"http://velvora.test/video/1001", ""},
      {0, "typed", L"http://velvora.test/video/1002", "typed"},
      {1, "typed", L"http://velvora.test/playlist/30", "typed"},
      {0, "", L"velvora.test/video/1001", ""},
      {0, "", L"ftp://velvora.test/video/1001", ""},
      {0, "", L"http://velvora.test/video/1001 and words", ""},
      {0, "", L"一首好歌", ""},
      {0, "", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << ", box \"" << c.boxText << "\", case "
                                    << static_cast<int>(&c - cases));
    setCurrentPage(c.page);
    const HWND box = c.page == 0 ? 编辑框1 : 编辑框2;
    const HWND otherBox = c.page == 0 ? 编辑框2 : 编辑框1;
    // All rows share one window, so both boxes are cleared before the row's own text goes in.
    SetWindowTextA(编辑框1, "");
    SetWindowTextA(编辑框2, "");
    SetWindowTextA(box, c.boxText);
    putOnClipboard(other, c.clipboard);
    activateAgain();
    // Without this check the rows expecting an empty box would pass even if the activation never
    // happened.
    ASSERT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(windowText(box), c.expected);
    EXPECT_EQ(windowText(otherBox), "");
    // Only a box that was filled has a selection to check; the first row's address selects 0 to
    // 30. The start value of 1 makes an unanswered query fail.
    if (*c.expected && !*c.boxText) {
      // Selected whole, so typing or pasting replaces it.
      DWORD start = 1, end = 0;
      SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, std::string(c.expected).size());
      EXPECT_EQ(GetFocus(), box);
    }
    // Nothing started.
    EXPECT_EQ(listRowCount(超级列表框1), 0);
    EXPECT_EQ(listRowCount(超级列表框2), 0);
    EXPECT_EQ(windowText(分组框4), "分析结果");
    EXPECT_EQ(windowText(标签1), "下载信息");
  }
}

TEST_F(ClipboardAddressTest, TheAboutPageTakesNothing) {
  // Neither address box belongs to this page, so both are checked.
  setCurrentPage(2);
  putOnClipboard(other, L"http://velvora.test/video/1001");
  activateAgain();
  EXPECT_EQ(windowText(编辑框1), "");
  EXPECT_EQ(windowText(编辑框2), "");
}

// A box the user emptied stays empty at the next activation; a newly copied address fills it.
TEST_F(ClipboardAddressTest, ACopiedAddressIsOfferedOnce) {
  setCurrentPage(0);
  putOnClipboard(other, L"http://velvora.test/video/1001");
  activateAgain();
  EXPECT_EQ(windowText(编辑框1), "http://velvora.test/video/1001");
  SetWindowTextA(编辑框1, "");
  activateAgain();
  EXPECT_EQ(windowText(编辑框1), "");
  // The same text is copied again and must fill the box, so the offer depends on the act of
  // copying and not on a changed text.
  putOnClipboard(other, L"http://velvora.test/video/1001");
  activateAgain();
  EXPECT_EQ(windowText(编辑框1), "http://velvora.test/video/1001");
}

// Checks the choice alone, without a window: the page number picks the kind of address, and the
// last argument tells whether the box is empty. The video address is returned for page 0 with
// true, but gives an empty string with false or on page 1.
TEST(ClipboardOffer, FollowsThePageAndTheBox) {
  EXPECT_EQ(clipboardOffer(L"http://a/video/1", 0, true), L"http://a/video/1");
  EXPECT_EQ(clipboardOffer(L"http://a/video/1", 0, false), L"");
  EXPECT_EQ(clipboardOffer(L"http://a/video/1", 1, true), L"");
  EXPECT_EQ(clipboardOffer(L"http://a/playlist/1", 1, true), L"http://a/playlist/1");
  EXPECT_EQ(clipboardOffer(L"http://a/playlist/1", 2, true), L"");
}

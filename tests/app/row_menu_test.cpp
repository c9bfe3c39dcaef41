// The row menu of the result lists, opened by a right click on a real row and answered with the
// keyboard while it is open: its items and their states, the link read back from the clipboard,
// and the file the folder is opened on (recorded where it would go to the shell).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app/row_menu.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "download_window_fixture.h"
#include "support/files.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

namespace {

// What the open menu showed, and how many times the arrow key goes down before Enter.
struct MenuVisit {
  int downs = 0;
  bool seen = false;
  std::vector<std::wstring> texts;
  std::vector<bool> enabled;
};
MenuVisit visit;

void CALLBACK answerOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = nullptr;
  while ((popup = FindWindowExA(nullptr, popup, "#32768", nullptr)) != nullptr) {
    if (IsWindowVisible(popup)) break;
  }
  if (!popup) return;
  KillTimer(nullptr, timer);
  const auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  visit.seen = true;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
    visit.texts.push_back(text);
    visit.enabled.push_back(!(GetMenuState(menu, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)));
  }
  // Enter as the character it becomes; Escape after it closes a menu whose chosen item could not
  // be taken.
  for (int i = 0; i < visit.downs; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(popup, WM_CHAR, '\r', 0);
  PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
}

std::vector<std::wstring> shownFiles;
bool recordShownFile(const std::wstring& file) {
  shownFiles.push_back(file);
  return true;
}

std::wstring clipboardText() {
  if (!OpenClipboard(nullptr)) return L"(clipboard not opened)";
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void putOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str());
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

class RowMenuTest : public DownloadWindowTest {
 protected:
  void SetUp() override {
    DownloadWindowTest::SetUp();
    shownFiles.clear();
    setFileShower(recordShownFile);
  }
  void TearDown() override {
    setFileShower(nullptr);
    DownloadWindowTest::TearDown();
  }
  // A row of `list` for MV `id`, titled and linked as a parse leaves it.
  int addRow(HWND list, const char* title, int id) {
    const int row = listAppendRecordRow(
        list, {.videoId = std::to_string(id), .quality = "超清", .page = mvAddress(id)});
    listFillRecordRow(list, row, MvTitle(title), link(id));
    return row;
  }
  std::string link(int id) const {
    return mediaLink(id, LinkKind::he, defaultMediaDomain, site.port());
  }
  // Right-clicks the row with the mouse; the open menu is answered with `downs` arrow keys and
  // Enter.
  void chooseFromRowMenu(HWND list, int row, int downs) {
    setCurrentPage(list == 超级列表框2 ? 0 : 1);
    ASSERT_TRUE(IsWindowVisible(list));
    visit = {.downs = downs};
    RECT rect{LVIR_LABEL};
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LPARAM point = MAKELPARAM(rect.left + 10, (rect.top + rect.bottom) / 2);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, answerOpenMenu);
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, point);
    PostMessageA(list, WM_RBUTTONUP, 0, point);
    testsupport::pumpFor(600);
    KillTimer(nullptr, timer);
  }
};

TEST_F(RowMenuTest, CopyLinkPutsTheRowsLinkOnTheClipboardFromEitherList) {
  for (HWND list : {超级列表框2, 超级列表框1}) {
    SCOPED_TRACE(list == 超级列表框2 ? "single page" : "batch page");
    addRow(list, "甲", ids::tiny);
    const int row = addRow(list, "乙", ids::plain);
    putOnClipboard(L"something else");
    chooseFromRowMenu(list, row, 1);
    ASSERT_TRUE(visit.seen) << "no menu opened";
    EXPECT_EQ(visit.texts,
              (std::vector<std::wstring>{gbkToWide(copyLinkText), gbkToWide(openFolderText)}));
    EXPECT_EQ(visit.texts[0], L"\u590D\u5236\u94FE\u63A5");
    EXPECT_EQ(visit.enabled, (std::vector<bool>{true, false})) << "nothing saved yet";
    EXPECT_EQ(clipboardText(), utf8ToWide(link(ids::plain)));
    EXPECT_TRUE(shownFiles.empty());
  }
}

TEST_F(RowMenuTest, OpenFolderShowsTheSavedVideoAndIsOfferedOnlyWhileItIsThere) {
  // 甲 is downloaded by a real run (the record names its file); 丙's file lies under the name a
  // download would give it; 乙 was never saved.
  startQueue({{"甲", ids::tiny, LinkKind::he}});
  ASSERT_TRUE(waitForRunEnd());
  const std::string folder = videoFolderPath();
  ASSERT_TRUE(testsupport::fileExists(folder + "\\甲.flv"));
  {
    const HANDLE file = CreateFileW(gbkToWide(folder + "\\丙.flv").c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  listDeleteAllRows(超级列表框1);
  struct Case {
    HWND list;
    const char* title;
    int id;
    std::optional<std::string> shown;  // the file the folder opens on, if offered
  };
  const std::vector<Case> cases = {
      {超级列表框1, "甲", ids::tiny, folder + "\\甲.flv"},
      {超级列表框2, "甲", ids::tiny, folder + "\\甲.flv"},
      {超级列表框2, "丙", ids::onlyFlv, folder + "\\丙.flv"},
      {超级列表框1, "乙", ids::plain, std::nullopt},
      {超级列表框2, "乙", ids::plain, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + (c.list == 超级列表框2 ? " single page" : " batch page"));
    shownFiles.clear();
    const int row = addRow(c.list, c.title, c.id);
    chooseFromRowMenu(c.list, row, 2);
    ASSERT_TRUE(visit.seen) << "no menu opened";
    ASSERT_EQ(visit.enabled.size(), 2u);
    EXPECT_EQ(visit.enabled[1], c.shown.has_value());
    if (c.shown) {
      EXPECT_EQ(shownFiles, std::vector<std::wstring>{gbkToWide(*c.shown)});
    } else {
      EXPECT_TRUE(shownFiles.empty());
    }
  }

  // The saved file deleted: the row no longer offers its folder.
  ASSERT_TRUE(DeleteFileW(gbkToWide(folder + "\\甲.flv").c_str()));
  shownFiles.clear();
  chooseFromRowMenu(超级列表框2, 0, 2);
  ASSERT_TRUE(visit.seen);
  EXPECT_EQ(visit.enabled, (std::vector<bool>{true, false}));
  EXPECT_TRUE(shownFiles.empty());
}

TEST_F(RowMenuTest, ARightClickOffTheRowsOpensNoMenu) {
  addRow(超级列表框2, "甲", ids::tiny);
  setCurrentPage(0);
  visit = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, answerOpenMenu);
  const LPARAM below = MAKELPARAM(20, 250);
  PostMessageA(超级列表框2, WM_RBUTTONDOWN, MK_RBUTTON, below);
  PostMessageA(超级列表框2, WM_RBUTTONUP, 0, below);
  testsupport::pumpFor(400);
  KillTimer(nullptr, timer);
  EXPECT_FALSE(visit.seen);
}

}  // namespace

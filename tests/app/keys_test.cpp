// The keys a user reaches for, pressed as real keyboard input into the real program (its own
// process, its own message loop) against the demo site: Enter in either address box parses, Enter
// on a row chosen with the keys downloads it, Ctrl+A selects an address box's text and every row
// of the batch list, and Tab walks each page in reading order with the focus drawn where it is.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/batch_parse.h"
#include "app/batch_resolve.h"
#include "program_process.h"
#include "site/demo_site.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

namespace {

INPUT keyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Holds the keys down in order and lets them go in reverse, as fingers do.
void press(std::initializer_list<WORD> chord) {
  std::vector<INPUT> inputs;
  for (WORD key : chord) inputs.push_back(keyInput(key, false));
  for (auto key = std::rbegin(chord); key != std::rend(chord); ++key)
    inputs.push_back(keyInput(*key, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(const std::string& text) {
  std::vector<INPUT> inputs;
  for (char c : text) {
    for (bool up : {false, true}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = static_cast<unsigned char>(c);
      input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      inputs.push_back(input);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Moves the real pointer to a point of the window (window coordinates).
void pointAt(HWND window, int x, int y) {
  RECT place{};
  GetWindowRect(window, &place);
  SetCursorPos(place.left + x, place.top + y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

// A real click of the left button at a point of the window.
void clickAt(HWND window, int x, int y) {
  pointAt(window, x, y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void clickCentre(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  clickAt(control, (place.right - place.left) / 2, (place.bottom - place.top) / 2);
}

// Asked of the control itself: GetWindowText does not ask another process's edit box.
std::string textOf(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

int rowCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

std::vector<int> selectedRows(HWND list) {
  std::vector<int> rows;
  for (int row = -1;
       (row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;)
    rows.push_back(row);
  return rows;
}

std::vector<int> everyRow(int count) {
  std::vector<int> rows;
  for (int row = 0; row < count; ++row) rows.push_back(row);
  return rows;
}

// The selection of an edit box: start and end.
std::pair<int, int> editSelection(HWND edit) {
  const auto packed = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
  return {LOWORD(packed), HIWORD(packed)};
}

// Pixels of a window's place on the screen, whatever process it belongs to.
std::vector<COLORREF> screenPixels(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  const int width = place.right - place.left, height = place.bottom - place.top;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The pixels once two looks 100 ms apart agree (a paint may be under way), at most 2 s.
std::vector<COLORREF> settledPixels(HWND window) {
  std::vector<COLORREF> last = screenPixels(window);
  for (int i = 0; i < 20; ++i) {
    Sleep(100);
    std::vector<COLORREF> now = screenPixels(window);
    if (now == last) break;
    last = std::move(now);
  }
  return last;
}

std::string className(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// A cell of a list view in another process: the item record and its text buffer are placed in
// that process, where the list writes.
std::string remoteCell(HANDLE process, HWND list, int row, int column) {
  constexpr std::size_t textSize = 1024;
  char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + textSize,
                                                   MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!remote) return {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = remote + sizeof(LVITEMA);
  item.cchTextMax = textSize;
  std::string text(textSize, '\0');
  SIZE_T moved = 0;
  if (WriteProcessMemory(process, remote, &item, sizeof item, &moved)) {
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, item.pszText, text.data(), textSize, &moved);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return text.c_str();
}

// Page-bar buttons, in the window's coordinates.
constexpr POINT kSinglePageButton{50, 67};
constexpr POINT kBatchPageButton{140, 67};
// Below the logo, over none of the controls.
constexpr POINT kRestingPlace{380, 90};

class ProgramKeys : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site.start());
    ASSERT_NE(program.window, nullptr) << "the main window did not appear";
  }

  HWND focus() const {
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(program.threadId(), &info) ? info.hwndFocus : nullptr;
  }
  // Waits until the focus is on `control`.
  bool focusReaches(HWND control, int timeoutMs = 5000) const {
    return testsupport::waitUntil([&] { return focus() == control; }, timeoutMs);
  }
  // Shows a page with the page bar and waits for its address box.
  HWND showPage(POINT barButton, const char* parseButton) {
    clickAt(program.window, barButton.x, barButton.y);
    testsupport::waitUntil([&] { return findVisibleChild(program.window, "Button", parseButton); },
                           5000);
    return findVisibleChild(program.window, "Edit");
  }
  // Clicks into an address box, selects its text with Ctrl+A and types the address over it.
  void typeAddress(HWND edit, const std::string& address) {
    clickCentre(edit);
    ASSERT_TRUE(focusReaches(edit));
    press({VK_CONTROL, 'A'});
    const int length = static_cast<int>(textOf(edit).size());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return editSelection(edit) == std::pair<int, int>(0, length); }, 5000))
        << "Ctrl+A selects every character of \"" << textOf(edit) << "\"";
    typeText(address);
    ASSERT_TRUE(testsupport::waitUntil([&] { return textOf(edit) == address; }, 5000))
        << "typing after Ctrl+A replaces the old address: " << textOf(edit);
  }
  int requestsOf(RequestKind kind) const {
    int count = 0;
    for (const SiteLogEntry& entry : site.log().entries()) count += entry.kind == kind;
    return count;
  }
  std::string programFile(const std::string& name) const {
    return testsupport::readFile(program.folder.path + "\\" + name);
  }

  DemoSite site;
  ProgramProcess program;
};

}  // namespace

TEST_F(ProgramKeys, EnterParsesTheSingleAddressAndDownloadsTheRowChosenWithTheKeys) {
  const HWND edit = findVisibleChild(program.window, "Edit");
  const HWND list = findVisibleChild(program.window, WC_LISTVIEWA);
  const HWND button = findVisibleChild(program.window, "Button", "单曲解析");
  ASSERT_TRUE(edit && list && button);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(site.url("/videoxyz/3101").c_str()));
  ASSERT_NO_FATAL_FAILURE(typeAddress(edit, site.url("/video/" + std::to_string(ids::plain))));

  press({VK_RETURN});
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return textOf(GetParent(list)) == "解析完毕！" && rowCount(list) == 3; }, 20000))
      << "Enter in the address box parses it: " << textOf(GetParent(list));
  EXPECT_EQ(focus(), edit) << "the focus stays in the address box";
  EXPECT_EQ(requestsOf(RequestKind::videoInfo), 1);

  // To the list with the keys, and down to its second row.
  press({VK_TAB});
  ASSERT_TRUE(focusReaches(button));
  press({VK_TAB});
  ASSERT_TRUE(focusReaches(list));
  for (int presses = 0; presses < 3 && selectedRows(list) != std::vector<int>{1}; ++presses) {
    const std::vector<int> before = selectedRows(list);
    press({VK_DOWN});
    testsupport::waitUntil([&] { return selectedRows(list) != before; }, 3000);
  }
  ASSERT_EQ(selectedRows(list), std::vector<int>{1});

  press({VK_RETURN});
  const DemoMv& mv = *findDemoMv(ids::plain);
  const std::string video = "mv\\" + utf8ToGbk(toolTitle(mv)) + ".flv";
  const std::string expected = mediaBytes(ids::plain, LinkKind::hc, 0,
                                          static_cast<std::size_t>(mediaSize(mv, LinkKind::hc)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return programFile(video) == expected; }, 30000))
      << "Enter on the chosen row downloads it: " << programFile(video).size() << " bytes";
  // The video is saved: the links file keeps nothing of it.
  EXPECT_TRUE(testsupport::waitUntil([&] { return programFile("下载链接.txt").empty(); }, 10000))
      << programFile("下载链接.txt");
  EXPECT_EQ(requestsOf(RequestKind::media), 1);
}

TEST_F(ProgramKeys,
       EnterParsesTheBatchAddressOnceCtrlAChoosesEveryRowInOrderAndEnterDownloadsThem) {
  const HWND edit = showPage(kBatchPageButton, "批量解析");
  const HWND list = findVisibleChild(program.window, WC_LISTVIEWA);
  const HWND parseButton = findVisibleChild(program.window, "Button", "批量解析");
  const HWND downloadButton = findVisibleChild(program.window, "Button", "批量下载");
  const HWND selectAll = findVisibleChild(program.window, "Button", "全选");
  ASSERT_TRUE(edit && list && parseButton && downloadButton && selectAll);

  // Enter in the empty box gets the prompt a click gets; Enter answers it and the focus is back.
  clickCentre(edit);
  ASSERT_TRUE(focusReaches(edit));
  press({VK_RETURN});
  HWND box = nullptr;
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return (box = programMessageBox(program.threadId())); }, 10000));
  EXPECT_NE(findVisibleChild(box, "Static", batchAddressMessage), nullptr);
  press({VK_RETURN});
  ASSERT_TRUE(testsupport::waitUntil([&] { return !IsWindowVisible(box); }, 10000));
  ASSERT_TRUE(focusReaches(edit, 10000)) << "the focus returns to the address box";
  EXPECT_EQ(requestsOf(RequestKind::playlist), 0);

  ASSERT_NO_FATAL_FAILURE(typeAddress(edit, site.url("/playlist/12")));
  press({VK_RETURN});
  ASSERT_TRUE(testsupport::waitUntil([&] { return !IsWindowEnabled(parseButton); }, 10000));
  press({VK_RETURN});  // while the batch runs: nothing, as its disabled button takes no click
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        return IsWindowEnabled(parseButton) &&
               findVisibleChild(program.window, "Static", batchDoneText) != nullptr;
      },
      30000));
  EXPECT_EQ(requestsOf(RequestKind::playlist), 1) << "one parse for two Enters";
  const int rows = rowCount(list);
  ASSERT_EQ(rows, requestsOf(RequestKind::videoInfo));

  // The last row chosen with the keys first, then Ctrl+A: every row, in row order.
  press({VK_TAB});
  ASSERT_TRUE(focusReaches(parseButton));
  press({VK_TAB});
  ASSERT_TRUE(focusReaches(list));
  press({VK_END});
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return selectedRows(list) == std::vector<int>{rows - 1}; }, 3000));
  press({VK_CONTROL, 'A'});
  ASSERT_TRUE(testsupport::waitUntil([&] { return selectedRows(list) == everyRow(rows); }, 5000));
  EXPECT_EQ(SendMessageA(selectAll, BM_GETCHECK, 0, 0), BST_CHECKED) << "\"全选\" shows checked";

  // Enter on the list does what "批量下载" does: the links of every row, in row order.
  press({VK_RETURN});
  std::string expected;
  for (int row = 0; row < rows; ++row)
    expected += remoteCell(program.process(), list, row, 2) + "\r\n";
  // Each line of the links file starts with its row's link.
  const auto linksOfFile = [&] {
    std::string links;
    for (std::size_t start = 0, end;
         (end = programFile("下载链接.txt").find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      const std::string line = programFile("下载链接.txt").substr(start, end - start);
      links += line.substr(0, line.find('\t')) + "\r\n";
    }
    return links;
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return linksOfFile() == expected; }, 10000))
      << programFile("下载链接.txt");
  EXPECT_TRUE(testsupport::waitUntil([&] { return requestsOf(RequestKind::media) >= 1; }, 10000));
}

TEST_F(ProgramKeys, TabWalksEachPageInReadingOrderAndTheFocusShows) {
  struct Page {
    POINT barButton;
    const char* parseButton;
    std::vector<std::pair<const char*, const char*>> after;  // class and text after the address box
  };
  const Page pages[] = {
      {kSinglePageButton, "单曲解析", {{"Button", "单曲解析"}, {WC_LISTVIEWA, nullptr}}},
      {kBatchPageButton,
       "批量解析",
       {{"Button", "批量解析"},
        {WC_LISTVIEWA, nullptr},
        {"Button", "全选"},
        {"Button", "只选超清"},
        {"Button", "只选高清"},
        {"Button", "只选普清"},
        {"Button", "批量下载"}}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.parseButton);
    const HWND edit = showPage(page.barButton, page.parseButton);
    ASSERT_NE(edit, nullptr);
    std::vector<HWND> order{edit};
    for (const auto& [className, text] : page.after) {
      order.push_back(findVisibleChild(program.window, className, text));
      ASSERT_NE(order.back(), nullptr) << className << " " << (text ? text : "");
    }
    std::vector<std::vector<COLORREF>> unfocused;
    for (HWND control : order) unfocused.push_back(settledPixels(control));
    clickCentre(edit);
    ASSERT_TRUE(focusReaches(edit));
    // The pointer leaves the box: what shows from here on is the focus, not the hover.
    pointAt(program.window, kRestingPlace.x, kRestingPlace.y);
    // Forward round the page and back to the address box, then backward with Shift+Tab.
    for (std::size_t i = 0; i < order.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "stop " << i);
      const HWND control = order[i], next = order[(i + 1) % order.size()];
      EXPECT_TRUE(
          testsupport::waitUntil([&] { return screenPixels(control) != unfocused[i]; }, 3000))
          << "the focus shows";
      const std::vector<COLORREF> focused = settledPixels(control);
      press({VK_TAB});
      ASSERT_TRUE(focusReaches(next))
          << "Tab went to " << className(focus()) << " " << textOf(focus());
      EXPECT_TRUE(testsupport::waitUntil([&] { return screenPixels(control) != focused; }, 3000))
          << "the focus leaves it";
    }
    for (std::size_t i = order.size(); i >= 1; --i) {
      press({VK_SHIFT, VK_TAB});
      ASSERT_TRUE(focusReaches(order[i - 1])) << "Shift+Tab went to " << textOf(focus());
    }
  }
}

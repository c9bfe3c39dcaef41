/*
 * Builds and runs request blocks for the web tests, reads header lines out of recorded requests,
 * and supplies a message-counting window and a background closer for dialogs. A block made by
 * block() goes through perform(), which writes it to a memory file, lets performRequest work on
 * that file and reads the slots back from it. The window and the closer are active for their own
 * lifetime, so a test creates them before the call it watches.
 */
#include "web_test_util.h"

#include <gtest/gtest.h>

#include "web/http_request.h"

namespace webtest {

FetchRequest block(const std::string& url, const std::string& verb, const std::string& headers,
                   const std::string& body, const std::string& cookies) {
  // The values are positional and must keep the slot order that fetchSlot indexes, since tests
  // overwrite single slots afterwards.
  return FetchRequest{url, verb, "", headers, body, cookies, std::string(followRedirectsWord)};
}

std::vector<ByteSet> perform(const FetchRequest& request) {
  MemoryFileHandle file = createMemoryFile();
  EXPECT_TRUE(writeFetchRequest(*file, request));
  performRequest(*file, 10000);
  // An unreadable result becomes an empty vector, so callers must check the size before indexing.
  return readFetchRequest(*file).value_or(std::vector<ByteSet>{});
}

static std::string lower(std::string s) {
  // The unsigned char cast is needed because tolower is undefined for negative values, which bytes
  // above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> headerValues(const HttpRequest& request, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : request.headerLines) {
    const std::size_t colon = line.find(':');
    // Lines without a colon are skipped, and a repeated header gives one entry per line, in order.
    if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name)) {
      std::size_t start = colon + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      out.push_back(line.substr(start));
    }
  }
  return out;
}

std::vector<std::string> headerNames(const HttpRequest& request) {
  std::vector<std::string> out;
  // Without a colon, find gives npos and substr returns the whole line.
  for (const std::string& line : request.headerLines) out.push_back(line.substr(0, line.find(':')));
  return out;
}

CountingWindow::CountingWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvWebTestWindow";
  RegisterClassA(&wc);  // a second registration fails harmlessly
  // Under Wine on a bare X server, hiding or destroying a window that was activated costs two
  // seconds; a visible window that never takes activation is destroyed at once.
  window_ = CreateWindowExA(WS_EX_NOACTIVATE, "QvWebTestWindow", "web test", WS_POPUP, 10, 10, 200,
                            100, nullptr, nullptr, wc.hInstance, nullptr);
  // Messages sent during creation arrive before this pointer is set, which is why procedure tests
  // self for null.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window_, SW_SHOWNA);
}

// Windows lets only the creating thread destroy a window, so the object must end on the thread
// that made it.
CountingWindow::~CountingWindow() { DestroyWindow(window_); }

LRESULT CALLBACK CountingWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && message == WM_TIMER) ++self->timerTicks_;
  if (self && message == WM_APP) ++self->appMessages_;
  return DefWindowProcA(window, message, wParam, lParam);
}

namespace {
struct BoxSearch {
  HWND box = nullptr;
};
BOOL CALLBACK findBox(HWND window, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // The process check keeps the closer away from other programs' dialogs.
  if (pid == GetCurrentProcessId() && std::string(className) == "#32770" &&
      IsWindowVisible(window)) {
    reinterpret_cast<BoxSearch*>(param)->box = window;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

BoxCloser::BoxCloser() {
  thread_ = std::thread([this] {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!stop_ && GetTickCount64() < deadline) {
      BoxSearch search;
      EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
      if (search.box) {
        char buffer[512] = {};
        GetWindowTextA(search.box, buffer, sizeof buffer);
        caption = buffer;
        GetDlgItemTextA(search.box, 0xFFFF, buffer, sizeof buffer);
        text = buffer;
        owner = GetWindow(search.box, GW_OWNER);
        // Caption, text and owner are read first because the box may vanish once this click is
        // handled.
        PostMessageA(search.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(search.box, IDOK)));
        closed_ = true;
        return;
      }
      Sleep(20);
    }
  });
}

BoxCloser::~BoxCloser() {
  stop_ = true;
  // The thread uses this object's members, so it must end before they are destroyed.
  thread_.join();
}

}  // namespace webtest

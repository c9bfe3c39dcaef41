// The program as a user starts it: a separate process in a folder of its own. It opens its window,
// creates no file at a first start, and ends cleanly when the window is closed, also in the middle
// of a single parse.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "site/demo_site.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

using testsupport::folderEntries;
using testsupport::TempFolder;
using testsupport::windowsPath;

HWND findProgramWindow(DWORD processId) {
  HWND found = nullptr;
  for (HWND window = FindWindowA(kMainWindowClass, nullptr); window;
       window = FindWindowExA(nullptr, window, kMainWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) found = window;
  }
  return found;
}

// The visible descendant of `window` of the class (and, when given, with the text).
HWND findVisibleChild(HWND window, const char* className, const char* text = nullptr) {
  struct Search {
    const char* className;
    const char* text;
    HWND found;
  } search{className, text, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        char caption[64] = {};
        if (s.text) GetWindowTextA(child, caption, sizeof caption);
        if (IsWindowVisible(child) && lstrcmpiA(name, s.className) == 0 &&
            (!s.text || std::string(caption) == s.text)) {
          s.found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A copy of the program started in a fresh folder; ended by force at the end if it is still
// running.
class ProgramProcess {
 public:
  // With `linksFile`, the settings file in the program's folder names it as the links file.
  explicit ProgramProcess(const std::string& linksFile = {}) {
    // In a folder of its own, named with Chinese characters as users' folders often are.
    program_ = folder.path + "\\视频工具.exe";
    if (!linksFile.empty())
      WritePrivateProfileStringA("qorvandu", "下载文件地址路径", linksFile.c_str(),
                                 (folder.path + "\\qorvandu.ini").c_str());
    // Shown without activation: Wine hides an activated window by waiting up to 2 s for a window
    // manager, and Xvfb has none. That wait is the display's, not the program's.
    startup_.dwFlags = STARTF_USESHOWWINDOW;
    startup_.wShowWindow = SW_SHOWNOACTIVATE;
    started_ = CopyFileA(windowsPath(QV_PROGRAM_PATH).c_str(), program_.c_str(), FALSE) &&
               CreateProcessA(program_.c_str(), commandLine().data(), nullptr, nullptr, FALSE, 0,
                              nullptr, folder.path.c_str(), &startup_, &process_);
    for (int i = 0; started_ && i < 300 && !window; ++i) {
      window = findProgramWindow(process_.dwProcessId);
      if (!window) Sleep(50);
    }
  }
  ~ProgramProcess() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Waits for the process to end; its exit code, or STILL_ACTIVE when it did not end in time.
  DWORD waitForExit(DWORD timeoutMs) const {
    WaitForSingleObject(process_.hProcess, timeoutMs);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return exitCode;
  }

  TempFolder folder;
  HWND window = nullptr;

 private:
  std::string commandLine() const { return "\"" + program_ + "\""; }

  std::string program_;
  bool started_ = false;
  STARTUPINFOA startup_{sizeof startup_};
  PROCESS_INFORMATION process_{};
};

}  // namespace

TEST(ProgramRun, FirstStartOpensTheWindowCreatesNoFileAndClosesCleanly) {
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr) << "the main window did not appear";
  RECT rect{};
  GetWindowRect(program.window, &rect);
  EXPECT_EQ(rect.right - rect.left, 461);
  EXPECT_EQ(rect.bottom - rect.top, 574);

  const ULONGLONG closedAt = GetTickCount64();
  PostMessageA(program.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.waitForExit(20000), 0u) << "the program did not end cleanly";
  std::printf("[ figure   ] an idle program ended %llu ms after the close\n",
              GetTickCount64() - closedAt);
  EXPECT_EQ(folderEntries(program.folder.path), std::vector<std::string>{"视频工具.exe"})
      << "nothing is written at a first start";
}

// Closing the window while a single parse waits for the site or between its rows: the parse stops
// and the process ends at once, without a message box.
TEST(ProgramRun, ClosingTheWindowDuringASingleParseEndsTheProcessPromptly) {
  using namespace demosite;
  struct Case {
    const char* when;
    const char* fault;    // makes the site hold the request the parse waits for
    RequestKind awaited;  // the close comes once this request has arrived...
    bool afterFirstRow;   // ...or once the first row is listed
  };
  const Case cases[] = {
      {"during the page fetch", "page=hang", RequestKind::page, false},
      {"during the video-info fetch", "videoinfo=hang", RequestKind::videoInfo, false},
      {"during the row delays", nullptr, RequestKind::videoInfo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    DemoSite site;
    ASSERT_TRUE(site.start());
    if (c.fault) {
      SiteKnobs knobs;
      knobs.faults = {*parseFaultRule(c.fault)};
      site.setKnobs(knobs);
    }
    ProgramProcess program;
    ASSERT_NE(program.window, nullptr);
    const HWND edit = findVisibleChild(program.window, "Edit");
    const HWND button = findVisibleChild(program.window, "Button", "单曲解析");
    const HWND list = findVisibleChild(program.window, WC_LISTVIEWA);
    ASSERT_TRUE(edit && button && list);
    const std::string address = site.url("/video/1001");
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(address.c_str()),
                                    SMTO_NORMAL, 5000, &result));
    PostMessageA(button, BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          if (c.afterFirstRow) {
            return SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 1000, &result) &&
                   result > 0;
          }
          for (const HttpRequest& request : site.rawRequests()) {
            if (routeRequest(request.path(), request.query("videoId")).kind == c.awaited)
              return true;
          }
          return false;
        },
        10000));

    const ULONGLONG closedAt = GetTickCount64();
    PostMessageA(program.window, WM_CLOSE, 0, 0);
    const DWORD exitCode = program.waitForExit(2000);
    const ULONGLONG elapsed = GetTickCount64() - closedAt;
    EXPECT_EQ(exitCode, 0u) << "the program had not ended " << elapsed << " ms after the close";
    std::printf("[ figure   ] closed %s: the process ended %llu ms after the close\n", c.when,
                elapsed);
  }
}

// Whatever the settings file names as the links file, the program starts and its window shows:
// a file of gigabytes, a pipe nobody writes into, a device.
TEST(ProgramRun, StartsNormallyWhateverTheSettingsFileNames) {
  TempFolder files;
  const std::string huge = files.file("links.txt");
  {
    const HANDLE file =
        CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 8ll << 30;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
  }
  const char* pipeName = "\\\\.\\pipe\\qorvandu-test-program-start";
  const HANDLE pipe = CreateNamedPipeA(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4,
                                       4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  for (const std::string& links : {huge, std::string(pipeName), std::string("NUL")}) {
    SCOPED_TRACE(links);
    ProgramProcess program(links);
    ASSERT_NE(program.window, nullptr) << "the main window did not appear";
    PostMessageA(program.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(20000), 0u);
  }
  CloseHandle(pipe);
}

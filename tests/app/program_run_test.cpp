// The program as a user starts it: a separate process in a folder of its own. It opens its window,
// creates no file at a first start, and ends cleanly when the window is closed, also in the middle
// of a single parse.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_process.h"
#include "site/demo_site.h"
#include "support/files.h"
#include "support/wait.h"

using testsupport::folderEntries;
using testsupport::TempFolder;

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

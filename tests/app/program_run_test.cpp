// The program as a user starts it: a separate process in a folder of its own. It opens its window,
// creates no file at a first start, and ends cleanly when the window is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "support/files.h"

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

}  // namespace

TEST(ProgramRun, FirstStartOpensTheWindowCreatesNoFileAndClosesCleanly) {
  TempFolder folder;
  // The program in a folder of its own, named with Chinese characters as users' folders often are.
  const std::string program = folder.path + "\\视频工具.exe";
  ASSERT_TRUE(CopyFileA(windowsPath(QV_PROGRAM_PATH).c_str(), program.c_str(), FALSE));

  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, folder.path.c_str(), &startup, &process));
  HWND window = nullptr;
  for (int i = 0; i < 300 && !window; ++i) {
    window = findProgramWindow(process.dwProcessId);
    if (!window) Sleep(50);
  }
  ASSERT_NE(window, nullptr) << "the main window did not appear";
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 461);
  EXPECT_EQ(rect.bottom - rect.top, 574);

  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0)
      << "the program did not end";
  DWORD exitCode = 99;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  if (exitCode == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"视频工具.exe"})
      << "nothing is written at a first start";
}

/*
 * Runs a copy of the program in a process of its own and watches it from outside, finding its
 * windows by class name and process id. The constructor prepares the folder and goes through
 * startProcess, which fills `process_` and `window` for the other methods. `started_` tells
 * whether `process_` holds open handles, so the restart and the destructor look at it before
 * closing them. A later start works on local handles and leaves this state alone.
 */
#include "program_process.h"

#include "app/main_window.h"

using testsupport::windowsPath;

HWND findProgramWindow(DWORD processId) {
  HWND found = nullptr;
  for (HWND window = FindWindowA(kMainWindowClass, nullptr); window;
       window = FindWindowExA(nullptr, window, kMainWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The search goes on after a match, so the last visible window of the process wins.
    if (owner == processId && IsWindowVisible(window)) found = window;
  }
  return found;
}

std::vector<HWND> childrenOfClass(HWND window, const char* className) {
  struct Search {
    const char* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        // Window class names ignore case, so "Edit" also finds a class reported as "EDIT".
        if (lstrcmpiA(name, s.className) == 0) s.found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND findVisibleChild(HWND window, const char* className, const char* text) {
  for (HWND child : childrenOfClass(window, className)) {
    char caption[64] = {};
    // For another process's window this reads the caption the system keeps and sends no message:
    // right for a button, not for what was typed into an edit control.
    if (text) GetWindowTextA(child, caption, sizeof caption);
    if (IsWindowVisible(child) && (!text || std::string(caption) == text)) return child;
  }
  return nullptr;
}

ProgramProcess::ProgramProcess(const std::string& linksFile, const std::string& arguments)
    : arguments_(arguments) {
  // In a folder of its own, named with Chinese characters as users' folders often are.
  program_ = folder.path + "\\视频工具.exe";
  // Written before the start so that the program can find it; without a links file no settings
  // file is created. The full path matters, as a bare name would go to the Windows folder.
  if (!linksFile.empty())
    WritePrivateProfileStringA("qorvandu", "下载文件地址路径", linksFile.c_str(),
                               (folder.path + "\\qorvandu.ini").c_str());
  // Shown without activation: Wine hides an activated window by waiting up to 2 s for a window
  // manager, and Xvfb has none. That wait is the display's, not the program's.
  startup_.dwFlags = STARTF_USESHOWWINDOW;
  startup_.wShowWindow = SW_SHOWNOACTIVATE;
  // When the copy fails nothing is started: `window` stays null, which callers check.
  if (CopyFileA(windowsPath(QV_PROGRAM_PATH).c_str(), program_.c_str(), FALSE)) startProcess();
}

bool ProgramProcess::startProcess() {
  window = nullptr;
  started_ = CreateProcessA(program_.c_str(), commandLine().data(), nullptr, nullptr, FALSE, 0,
                            nullptr, folder.path.c_str(), &startup_, &process_);
  // Up to 300 looks 50 ms apart, so about 15 s for the window to appear.
  for (int i = 0; started_ && i < 300 && !window; ++i) {
    window = findProgramWindow(process_.dwProcessId);
    if (!window) Sleep(50);
  }
  return window != nullptr;
}

bool ProgramProcess::killAndStartAgain() {
  if (started_) {
    TerminateProcess(process_.hProcess, 1);
    // Termination is asynchronous; the wait keeps the old process from overlapping the new one.
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    started_ = false;
  }
  return startProcess();
}

HWND programMessageBox(DWORD threadId) {
  HWND found = nullptr;
  EnumThreadWindows(
      threadId,
      [](HWND window, LPARAM result) -> BOOL {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (IsWindowVisible(window) && std::string(name) == "#32770") {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

ProgramProcess::~ProgramProcess() {
  if (!started_) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
    TerminateProcess(process_.hProcess, 1);
  // `folder` is destroyed after this body, so the process working in it gets up to 5 s to be gone
  // first.
  WaitForSingleObject(process_.hProcess, 5000);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

DWORD ProgramProcess::waitForExit(DWORD timeoutMs) const {
  WaitForSingleObject(process_.hProcess, timeoutMs);
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &exitCode);
  return exitCode;
}

ProgramProcess::LaterStart ProgramProcess::startAgainWith(const std::wstring& arguments,
                                                          DWORD timeoutMs) const {
  LaterStart later;
  const std::wstring program = testsupport::widen(program_);
  std::wstring line = L"\"" + program + L"\"";
  // Appended as given: an argument with spaces must bring its own quotes.
  if (!arguments.empty()) line += L" " + arguments;
  STARTUPINFOW startup{sizeof startup};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNOACTIVATE;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      testsupport::widen(folder.path).c_str(), &startup, &process))
    return later;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // The 20 ms wait is also the interval between looks for a window.
  while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT && GetTickCount64() < deadline)
    later.showedWindow = later.showedWindow || findProgramWindow(process.dwProcessId) != nullptr;
  GetExitCodeProcess(process.hProcess, &later.exitCode);
  // The exit code was read before the kill, so a start ended by force reports STILL_ACTIVE, not 1.
  if (later.exitCode == STILL_ACTIVE) {
    later.showedWindow = later.showedWindow || findProgramWindow(process.dwProcessId) != nullptr;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return later;
}

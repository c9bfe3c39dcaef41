// The program as a user starts it: a separate process, a copy of the program file in a fresh
// folder of its own, ended by force when the test is over if it still runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/files.h"

// The visible main window of the process, or null.
HWND findProgramWindow(DWORD processId);

// The visible message box ("#32770") of the thread, or null.
HWND programMessageBox(DWORD threadId);

// The descendants of `window` of the class, in creation order (as the system lists them).
std::vector<HWND> childrenOfClass(HWND window, const char* className);

// The visible descendant of `window` of the class (and, when given, with the text), or null.
HWND findVisibleChild(HWND window, const char* className, const char* text = nullptr);

class ProgramProcess {
 public:
  // With `linksFile`, the settings file in the program's folder names it as the links file;
  // `arguments` follow the program's name on its command line.
  explicit ProgramProcess(const std::string& linksFile = {}, const std::string& arguments = {});
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Ends the process by force, as a crash or a power cut would, and starts the program again in
  // the same folder; false when it did not start or show its window.
  bool killAndStartAgain();
  // Waits for the process to end; its exit code, or STILL_ACTIVE when it did not end in time.
  DWORD waitForExit(DWORD timeoutMs) const;
  DWORD threadId() const { return process_.dwThreadId; }
  DWORD processId() const { return process_.dwProcessId; }

  // A later start of the same program file in its folder, as a user starts it again, with the
  // arguments after the program's name (UTF-16, as the system passes them): its exit code
  // (STILL_ACTIVE when it had not ended in time) and whether it showed a main window of its own.
  struct LaterStart {
    DWORD exitCode = STILL_ACTIVE;
    bool showedWindow = false;
  };
  LaterStart startAgainWith(const std::wstring& arguments, DWORD timeoutMs) const;
  HANDLE process() const { return process_.hProcess; }

  testsupport::TempFolder folder;
  HWND window = nullptr;

 private:
  std::string commandLine() const {
    return "\"" + program_ + "\"" + (arguments_.empty() ? "" : " " + arguments_);
  }
  bool startProcess();

  std::string program_;
  std::string arguments_;
  bool started_ = false;
  STARTUPINFOA startup_{sizeof startup_};
  PROCESS_INFORMATION process_{};
};

// Window enumeration for the owner of a message box.
#include "web/process_window.h"

#include <atomic>
#include <mutex>

std::vector<WindowInfo> windowList;

namespace {

// Guards windowList: the box is meant for the GUI thread, but nothing stops a worker from
// reaching this path.
std::mutex windowListMutex;

int systemMessageBox(HWND owner, std::string_view text, UINT flags, std::string_view caption) {
  return MessageBoxExA(owner, Text(text).c_str(), Text(caption).c_str(), flags, 0) - 1;
}

// Set once at start on the GUI thread, read by whichever thread shows a box.
std::atomic<MessageBoxShow> messageBoxShow{systemMessageBox};

BOOL CALLBACK collectWindow(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  WindowInfo info;
  info.handle = window;
  info.threadId = GetWindowThreadProcessId(window, &info.processId);
  char title[257] = {};
  char className[51] = {};
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, className, sizeof className);
  info.title = title;
  info.className = className;
  windowList.push_back(std::move(info));
  return TRUE;
}

}  // namespace

HWND findProcessWindow(DWORD processId) {
  std::vector<WindowInfo> windows;
  {
    std::lock_guard<std::mutex> lock(windowListMutex);
    EnumWindows(collectWindow, 0);
    windows.swap(windowList);
  }
  for (const WindowInfo& info : windows)
    if (info.processId == processId) return info.handle;
  return nullptr;
}

int ownedMessageBox(std::string_view text, UINT flags, std::string_view caption,
                    std::optional<HWND> owner) {
  const HWND window = owner ? *owner : findProcessWindow(GetCurrentProcessId());
  return messageBoxShow.load()(window, text, flags, caption);
}

void setMessageBoxShow(MessageBoxShow show) {
  messageBoxShow.store(show ? show : systemMessageBox);
}

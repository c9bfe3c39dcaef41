#include "app/gui_call.h"

#include "app/controls.h"

bool runOnGuiThread(const std::function<void()>& call) {
  const HWND window = MainWindow;
  if (!window) return false;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    call();
    return true;
  }
  // The call lives on this thread's stack, which SendMessage keeps until the window has run it.
  SendMessageA(window, kGuiCallMessage, 0, reinterpret_cast<LPARAM>(&call));
  return true;
}

void runSentCall(LPARAM call) {
  if (call) (*reinterpret_cast<const std::function<void()>*>(call))();
}

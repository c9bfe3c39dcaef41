/*
 * Runs test steps against a message box while the call that shows it blocks. Constructing a script
 * puts it on a stack and starts one shared timer; each tick looks up the thread's open box and
 * hands it to the newest script's step, until the step returns true or the deadline passes.
 * Destroying the last script stops the timer. Stack and timer id have no lock, so scripts must
 * stay on one thread.
 */
#include "skin/support/box_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<BoxScript*>& scripts() {
  static std::vector<BoxScript*> stack;
  return stack;
}

UINT_PTR timerId = 0;

BOOL CALLBACK collectBox(HWND window, LPARAM found) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND openBoxOfThisThread() {
  // The active window comes first; the search is for a box that is not active, and skips owners
  // disabled by an inner box.
  const HWND active = GetActiveWindow();
  char name[16] = {};
  if (active && GetClassNameA(active, name, sizeof name) && std::string(name) == "#32770")
    return active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), collectBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

BoxScript::BoxScript(BoxStep step, int timeoutMs)
    : step_(std::move(step)), deadline_(GetTickCount() + static_cast<DWORD>(timeoutMs)) {
  scripts().push_back(this);
  if (!timerId) timerId = SetTimer(nullptr, 0, 15, onTimer);
}

BoxScript::~BoxScript() {
  auto& stack = scripts();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  if (stack.empty() && timerId) {
    KillTimer(nullptr, timerId);
    timerId = 0;
  }
}

void CALLBACK BoxScript::onTimer(HWND, UINT, UINT_PTR, DWORD) {
  auto& stack = scripts();
  if (stack.empty()) return;
  BoxScript* script = stack.back();
  // A step that pumps messages lets the timer fire again; running_ keeps it from being entered
  // twice.
  if (script->done_ || script->running_) return;
  const HWND box = openBoxOfThisThread();
  // The signed difference survives a wrap of the tick count.
  if (static_cast<LONG>(GetTickCount() - script->deadline_) > 0) {
    ADD_FAILURE() << "a message box script did not finish in time";
    script->done_ = true;
    if (box) {
      // A move loop left waiting for a button release would outlive the dialog's end: an
      // Escape ends it the way a person would.
      GUITHREADINFO info{.cbSize = sizeof(GUITHREADINFO)};
      if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE))
        PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
      EndDialog(box, IDCANCEL);
    }
    return;
  }
  script->running_ = true;
  script->done_ = script->step_(box);
  script->running_ = false;
}

std::string boxText(HWND box) {
  char text[2048] = {};
  GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
  return text;
}

SIZE windowSizeOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void clickBoxButton(HWND box, int id) { PostMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

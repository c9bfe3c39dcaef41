// Drives a message box that this thread shows: a thread timer, dispatched by the box's own modal
// loop, calls a step with the box until the step says it is done. Steps run on the box's thread,
// so they may read the skin's records and send the box messages directly. A step may show a box
// of its own with a script of its own: only the innermost script runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The step gets the open box of this thread (null while none is up) and returns true when it is
// done with it (having closed it, or left it to the code under test).
using BoxStep = std::function<bool(HWND box)>;

class BoxScript {
 public:
  // A script not done after `timeoutMs` fails the test and ends its box (IDCANCEL).
  explicit BoxScript(BoxStep step, int timeoutMs = 15000);
  ~BoxScript();
  BoxScript(const BoxScript&) = delete;
  BoxScript& operator=(const BoxScript&) = delete;

  [[nodiscard]] bool done() const { return done_; }

 private:
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
  BoxStep step_;
  DWORD deadline_;
  bool done_ = false;
  bool running_ = false;
};

// The message box this thread has open and active (the innermost one), or null.
[[nodiscard]] HWND openBoxOfThisThread();

// The text of a box's message static.
[[nodiscard]] std::string boxText(HWND box);

// Width and height of a window.
[[nodiscard]] SIZE windowSizeOf(HWND window);

// Presses a dialog button the way a click does.
void clickBoxButton(HWND box, int id);

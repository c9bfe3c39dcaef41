// Work handed from a worker thread to the GUI thread: the call is sent to the main window, which
// carries it out on its own thread while the sender waits. State that only the GUI thread touches
// needs no lock of its own.
#pragma once

#include <windows.h>

#include <functional>

// The main window's message that carries a call; its procedure hands it to `runSentCall`.
inline constexpr UINT kGuiCallMessage = WM_APP + 1;

// Runs `call` on the main window's thread and returns once it has run (at once when called on that
// thread). False, without running it, when there is no main window.
bool runOnGuiThread(const std::function<void()>& call);

// Runs the call a kGuiCallMessage carries in its lParam.
void runSentCall(LPARAM call);

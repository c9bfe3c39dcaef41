// Message boxes that wear the skin: a thread-local CBT hook, installed for one call, skins the
// box's dialog when it is about to be activated.
#pragma once

#include <windows.h>

#include <string_view>

// Shows a standard message box (MessageBoxExA, language 0) and returns its result minus one:
// IDOK gives 0, IDCANCEL 1, and so on. On the skin's own thread the box is skinned; a box shown
// from any other thread is the system's.
int skinnedMessageBox(HWND owner, std::string_view text, UINT type, std::string_view caption);

// Installs one more activation hook on this thread for the message box about to be shown; false
// when the system refuses it. Each installed hook is removed by the box it skinned (on its
// activation) or when the call that installed it returns, whichever comes first.
bool installMessageBoxHook();

LRESULT CALLBACK messageBoxHookProc(int code, WPARAM wParam, LPARAM lParam);

// The box has been activated: removes the hook that skinned it.
void removeMessageBoxHook(HWND box);

// Hooks installed now (tests check that none is left behind).
[[nodiscard]] int installedMessageBoxHooks();

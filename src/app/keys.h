// The keys a user reaches for in the main window's address boxes and result lists.
//
// Enter in an address box clicks its page's parse button; Enter in the single list downloads the
// chosen row as its double-click does, in the batch list it clicks "批量下载"; Ctrl+A selects an
// address box's text, and in the batch list checks "全选" and chooses every row in row order.
// Every key goes through the handlers bound to the controls' clicks, so a key does exactly what
// the click does, guards included. GUI thread.
#pragma once

#include <windows.h>

// Takes the keys over in both address boxes and both lists; before the skin subclasses them, so
// the skin still sees every key first. False when a control could not be subclassed.
[[nodiscard]] bool installMainWindowKeys();

// The main window is no dialog: on activation the system gives the focus to the window itself.
// Called for its WM_ACTIVATE; true when the control that had the focus got it back instead, so
// the keys go on where they were (after a message box, say).
[[nodiscard]] bool keepFocusAcrossActivation(HWND window, WPARAM wParam);

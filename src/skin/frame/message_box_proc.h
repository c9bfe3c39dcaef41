// The window procedure of a skinned message box: its own caption band and close button, the
// rounded region, the fade-in on first paint, owner-drawn buttons, and removal when it closes.
#pragma once

#include <windows.h>

LRESULT CALLBACK messageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What lies under a screen point: the close button (HTCLOSE), the caption band (HTCAPTION) or,
// below it, the client area (HTCLIENT).
[[nodiscard]] LRESULT messageBoxHitTest(HWND box, POINT screenPoint);

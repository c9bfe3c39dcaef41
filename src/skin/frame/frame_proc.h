// The window procedure of a skinned frame: render decisions, the state flags, maximizing to the
// work area, the parent side of its skinned controls, and the close effect.
#pragma once

#include <windows.h>

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps the docked child windows filling the client area.
void resizeDockedWindows(int windowIndex);

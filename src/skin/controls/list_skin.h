// List boxes, list views, tree views, drop-down lists, IP address and date-time pickers, and
// headers drawn by the skin.
#pragma once

#include <windows.h>

void skinListControls(int windowIndex, HWND parent);
void skinHeaders(int windowIndex, HWND parent);

LRESULT CALLBACK listSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK headerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

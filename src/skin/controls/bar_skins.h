// Track bars, progress bars and up-down controls drawn by the skin.
#pragma once

#include <windows.h>

void skinTrackBars(int windowIndex, HWND parent);
void skinProgressBars(int windowIndex, HWND parent);
void skinUpDowns(int windowIndex, HWND parent);

LRESULT CALLBACK trackBarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK progressSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK upDownSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

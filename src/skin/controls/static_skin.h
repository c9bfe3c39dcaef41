// Static controls of skinned message boxes: icon and text.
#pragma once

#include <windows.h>

void skinStatics(int windowIndex, HWND parent, int extraWidth = 0);

LRESULT CALLBACK staticSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

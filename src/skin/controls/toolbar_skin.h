// Toolbars drawn by the skin. They use the "Kj_" property names.
#pragma once

#include <windows.h>

void skinToolbars(int windowIndex, HWND parent);

LRESULT CALLBACK toolbarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

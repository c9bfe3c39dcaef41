// Combo boxes drawn by the skin.
#pragma once

#include <windows.h>

// Registers one combo box (and, with transparent control backgrounds, its edit child).
void skinCombo(int windowIndex, HWND combo);

LRESULT CALLBACK comboSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

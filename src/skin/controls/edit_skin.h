// Edit boxes (and the combo boxes found beside them) drawn by the skin.
#pragma once

#include <windows.h>

void skinEditsAndCombos(int windowIndex, HWND parent);
// Registers one edit box under the window (once).
void skinEdit(int windowIndex, HWND edit);

LRESULT CALLBACK editSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

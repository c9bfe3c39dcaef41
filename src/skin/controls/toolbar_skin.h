// Toolbars drawn by the skin: the system keeps tracking the buttons, the skin paints each
// button's state, image (greyed when disabled) and text over the skin. They use the "Kj_"
// property names.
#pragma once

#include <windows.h>

// Registers and subclasses one toolbar (its children are the dispatch's: see skinToolbars).
void skinToolbar(int windowIndex, HWND toolbar);

// Paints every button of the toolbar over the skin behind it and shows the result.
void paintToolbar(HWND toolbar);
// Paints button `index` (zero-based) on a DC holding the toolbar's client area.
void paintToolbarButton(HWND toolbar, int index, HDC dc, bool hot);

LRESULT CALLBACK toolbarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

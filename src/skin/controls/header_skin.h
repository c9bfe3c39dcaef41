// Header controls drawn by the skin: gradient bands with the column text drawn by GDI+, trimmed
// with an ellipsis; hover and pressed bands for headers with buttons.
#pragma once

#include <windows.h>

LRESULT CALLBACK headerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints every column into `dc` (a DC of the header's client area; a DC of its own when none).
void paintHeader(HWND header, HDC dc = nullptr);

// One-based column under x, 0 when none; the 5 pixels around a divider count as no column.
[[nodiscard]] int headerItemAt(HWND header, int x);

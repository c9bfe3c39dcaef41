// Edit boxes drawn by the skin: the system still draws the
// text and the caret; the skin paints the background under them, a thin frame instead of the
// system border, and covers over the scroll bars.
#pragma once

#include <windows.h>

#include <optional>

// Registers one edit box under the window (once).
void skinEdit(int windowIndex, HWND edit);

LRESULT CALLBACK editSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The frame in the non-client ring; focus and hover default to the edit's record.
void paintEditFrame(HWND edit, std::optional<bool> focused = std::nullopt,
                    std::optional<bool> hovered = std::nullopt);
// The washed skin background of the client area, into the given DC at (0, 0).
void paintEditBackground(HWND edit, HDC dc);

// Combo boxes drawn by the skin: a washed field with a thin border and a rounded drop button; the
// edit and list children keep their own painting (their areas are keyed out of the combo's).
#pragma once

#include <windows.h>

#include <optional>

// Registers one combo box (and, with transparent control backgrounds, its edit child).
void skinCombo(int windowIndex, HWND combo);

// Paints the combo over the skin: hovered or not (default not), focused or not (default the
// record's).
void paintComboBox(HWND combo, std::optional<bool> hovered = std::nullopt,
                   std::optional<bool> focused = std::nullopt);

LRESULT CALLBACK comboSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

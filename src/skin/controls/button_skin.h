// Push buttons, check boxes and automatic radio buttons drawn by the skin.
#pragma once

#include <windows.h>

enum ButtonKind : int { kPushButton = 0, kRadioButton = 4, kCheckBox = 5 };

// Painter state bits.
inline constexpr UINT kButtonPressed = 0x01;
inline constexpr UINT kButtonDisabled = 0x04;
inline constexpr UINT kButtonFocused = 0x10;
inline constexpr UINT kButtonHovered = 0x40;

void skinPushButtons(int windowIndex, HWND parent);
void skinCheckAndRadioButtons(int windowIndex, HWND parent);

// Paints a button of any kind on its own DC in the state, with the hover bit when hovered.
void paintButtonState(HWND button, UINT state, bool hovered);
// Draws an owner-drawn push button in the given state on the DC.
void paintPushButton(HWND button, HDC dc, UINT state, const RECT& rect);
// Draw a check box or radio button on its own DC; checked or not is asked from the button.
void paintCheckBox(HWND button, UINT state);
void paintRadioButton(HWND button, UINT state);

LRESULT CALLBACK buttonSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The picture of a skinned message box: theme background washed pale, a caption band, a double
// rounded border, the program icon, the title as glowing path text and the close button, composed
// in the box's back buffer (window coordinates) and copied to the whole window.
#pragma once

#include <windows.h>

struct SkinWindowRecord;

// Renders the back buffer, the caption snapshot (band before icon, title and button) and the
// composite copy the controls sample, at the window's current size.
void renderMessageBox(int windowIndex);

// Renders when the back buffer is out of date, then copies it to the window with the visible
// children clipped out.
void paintMessageBox(HWND box);

// Redraws the close button hovered (red) or normal and copies it to the window.
void paintMessageBoxCloseButton(int windowIndex, bool hovered);

// Where the close button is drawn, in window coordinates of a window `width` wide.
[[nodiscard]] RECT messageBoxCloseRect(int width);

// A message box's dialog becomes a skinned window while it opens: registered with a close button
// only, a little wider, with rounded corners, invisible until it fades in, and subclassed.
#pragma once

#include <windows.h>

// The box's caption band and its close button: the strip against the right edge, 36 x 22.
inline constexpr int kMessageBoxCaptionHeight = 25;
inline constexpr int kMessageBoxCloseWidth = 36;
inline constexpr int kMessageBoxCloseHeight = 22;
// The box and its text statics grow by this much.
inline constexpr int kMessageBoxExtraWidth = 6;

// Registers and subclasses the box; a box already registered is left alone.
void skinMessageBox(HWND box);

// Lays the close button out against the window's right edge.
void layoutMessageBoxClose(int windowIndex);

// The rounded region of a window of the given size.
void setMessageBoxRegion(HWND box, int width, int height);

// Static controls of skinned message boxes: the icon and the text, painted over the skin.
#pragma once

#include <windows.h>

enum StaticKind : int { kTextStatic = 1, kBitmapStatic = 2, kIconStatic = 3 };

// Registers the "Static" children of `parent` not yet registered; text statics grow by
// `extraWidth` (the box grew by as much).
void skinStatics(int windowIndex, HWND parent, int extraWidth = 0);

// Paints a registered static: its text with a white glow, its bitmap or its icon, over the skin
// behind it.
void paintStatic(HWND control);

LRESULT CALLBACK staticSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

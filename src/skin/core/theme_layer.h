// The theme's layer under a skinned window (the theme colour and picture), drawn once per theme,
// kind of window and size and then copied: decoding and stretching the picture on every render
// cost the frame most of its time. Held for the GUI thread only, where every render runs.
#pragma once

#include <windows.h>

#include <functional>

// A frame with a skinned caption has its outlines in the layer too: they depend on the size only.
enum ThemeLayerKind : int { kThemeLayerFrame = 1, kThemeLayerOutlinedFrame, kThemeLayerMessageBox };

// Copies the layer of the kind and size into `dc` at (0, 0); `paint` draws it on a fresh 32-bit
// DIB section of that size when it is not kept yet for the current theme. False when no layer
// could be made (`dc` is then untouched).
bool copyThemeLayer(HDC dc, int kind, int width, int height,
                    const std::function<void(HDC layer)>& paint);

// Drops every kept layer (tests and the theme set-up).
void forgetThemeLayers();

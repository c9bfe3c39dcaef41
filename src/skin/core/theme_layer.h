// The theme's layer under a skinned window (the theme colour and picture), drawn once per theme,
// kind of window and size and then copied: decoding and stretching the picture on every render
// cost the frame most of its time. Held for the GUI thread only, where every render runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "skin/core/gdi_handles.h"

// A frame with a skinned caption has its outlines in the layer too: they depend on the size only.
enum ThemeLayerKind : int { kThemeLayerFrame = 1, kThemeLayerOutlinedFrame, kThemeLayerMessageBox };

// The theme a layer shows.
struct ThemeLayerFor {
  COLORREF colour = 0;
  int mode = 0;
  std::string_view picture;  // the encoded picture
};

// Copies the layer of the theme, kind and size into `dc` at (0, 0); `paint` draws it on a fresh
// 32-bit DIB section of that size when it is not kept yet. False when no layer could be made
// (`dc` is then untouched).
bool copyThemeLayer(HDC dc, const ThemeLayerFor& theme, int kind, int width, int height,
                    const std::function<void(HDC layer)>& paint);

// Keeps a layer of the kind and size painted elsewhere (the theme's preparation thread) for that
// theme, unless one is kept already.
void keepThemeLayer(const ThemeLayerFor& theme, int kind, int width, int height, BufferDc layer);

// Drops every kept layer (tests and the theme set-up).
void forgetThemeLayers();

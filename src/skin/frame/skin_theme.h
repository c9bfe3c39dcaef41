// The theme of every skinned window: a picture or a back colour and the accent colour, installed
// at once for all of them. GUI thread only.
#pragma once

#include <windows.h>

#include <optional>

#include "text/types.h"

struct SkinTheme {
  std::optional<Text> pictureFile;
  ByteSet pictureBytes;
  std::optional<COLORREF> backColour;
  // A colour, -1 for the theme's own colour, or none for the default accent.
  std::optional<LONG> accentColour;
  std::optional<int> mode;
};
// Installs the theme for every skinned window; nothing happens when it gives no picture and no
// back colour. Visible skinned windows are rendered again.
void setSkinTheme(const SkinTheme& theme);

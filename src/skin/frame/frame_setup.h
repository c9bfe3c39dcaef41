// Making a top-level window a skinned frame, and the two option calls that follow it: the close
// effect and the title's style.
#pragma once

#include <windows.h>

#include <optional>

#include "text/types.h"

struct FrameOptions {
  bool skinnedCaption = true;  // caption buttons, title, outlines, rounded region, caption drag
  bool sizable = true;         // border resizing, resize cursors, caption double-click maximize
  bool showTitle = true;
  bool noCloseButton = false;
};

// Registers the window (no system caption, no sizing border) as a skinned frame: builds its
// record and caption buttons, skins its direct child controls and subclasses it. A caption
// height below 25 becomes 25. Returns the window's index; a window already registered is left
// as it is.
int skinFrame(HWND window, int captionHeight, const FrameOptions& options = {});

// The animation played when the window closes (CloseEffect). False for an unregistered window.
bool setCloseEffect(HWND window, int effect);

// Values left out stay as they are. A glow colour of -1 draws the title as plain text.
struct TitleStyle {
  std::optional<Text> face;
  std::optional<int> size;
  std::optional<COLORREF> colour;
  std::optional<LONG> glowColour;
  std::optional<bool> bold;
  std::optional<bool> glow;
};
// Changes the title's style and redraws the title. False for an unregistered window.
bool setTitleStyle(HWND window, const TitleStyle& style);

// What a skinned frame does besides painting: the animations played when it closes, the layered
// display they use, and the working-set trim when the program loses activation.
#pragma once

#include <windows.h>

#include <optional>

// The window shrinks to its centre in ten steps while fading out.
void closeEffectShrink(HWND window);
// The window shrinks a little and grows back in ten steps while fading out.
void closeEffectPulse(HWND window);

// Removes WS_EX_LAYERED.
void clearLayeredStyle(HWND window);

struct LayeredPlacement {
  std::optional<int> x, y, width, height;  // the window's own when left out
};
// Shows `source` (the window's back buffer when null) as the layered window's picture at the
// placement, with the constant alpha over its per-pixel alpha.
bool showLayered(HWND window, const LayeredPlacement& placement, POINT sourceOrigin, BYTE alpha,
                 HDC source = nullptr);

// Empties the process's own working set, in-process: no file is written and nothing is run.
bool trimWorkingSet();

// The skin behind a widget's host: what the bar and the panel paint on.
#pragma once

#include <windows.h>

#include "skin/core/memory_dc.h"

// A registered memory DC holding the skin behind `rect` of the host (host client coordinates).
// A host without a skinned owner gets the plain button face, so a widget still paints there.
[[nodiscard]] RegisteredDc captureWidgetBackground(HWND host, const RECT& rect);

// Paints the skin behind `rect` of the host into the same rectangle of `dc`.
void restoreWidgetBackground(HWND host, HDC dc, const RECT& rect);

// Text drawn as a GDI+ path over a soft halo of itself: the caption of a skinned message box.
#pragma once

#include <windows.h>

#include <string_view>

#include "graphics/gdip_graphics.h"
#include "skin/core/skin_text.h"

// Draws the text's outline in the glow colour, blurred by scaling it down by `scale` and back up,
// then the text itself outlined faintly in the glow colour and filled in the text colour. The
// layout's font gives face, style and size (pixels); its alignments place the text in `rect`.
void drawPathGlowText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                      COLORREF textColour, COLORREF glowColour, int scale,
                      const TextLayout& layout);

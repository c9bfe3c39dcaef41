// Text of the skin: the control-font reader, text measuring, and the two decorated kinds of
// text (glow and halo).
#pragma once

#include <windows.h>

#include <string_view>

#include "graphics/gdip_graphics.h"
#include "skin/core/font_description.h"
#include "text/types.h"

// How a decorated text is set: font, alignments (GDI+ StringAlignment) and format flags.
struct TextLayout {
  FontDescription font;
  int alignment = 0;
  int lineAlignment = 0;
  int formatFlags = 0;
};

// The window's font ({"宋体", 12, 0} when it has none).
[[nodiscard]] FontDescription readControlFont(HWND window);

// Width in pixels of the text in one line, rounded down plus 1.
[[nodiscard]] int measureTextWidth(std::string_view text, const FontDescription& font);

// The text over a soft blurred copy of itself in the glow colour: the copy is drawn, scaled down
// by `scale` and back up.
void drawGlowText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                  COLORREF textColour, COLORREF glowColour, int scale = 4,
                  const TextLayout& layout = {});
// The same for a UTF-16 text (a title that may hold characters code page 936 lacks).
void drawGlowText(GdipGraphics& graphics, std::wstring_view text, const RectF& rect,
                  COLORREF textColour, COLORREF glowColour, int scale = 4,
                  const TextLayout& layout = {});

// The text in one colour, set by the layout.
void drawPlainText(GdipGraphics& graphics, std::string_view text, const RectF& rect, ARGB colour,
                   const TextLayout& layout = {});
void drawPlainText(GdipGraphics& graphics, std::wstring_view text, const RectF& rect, ARGB colour,
                   const TextLayout& layout = {});

// The text over four copies of itself in the halo colour, moved by `offset` in each direction.
void drawHaloText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                  COLORREF textColour, COLORREF haloColour, int offset = 1,
                  const TextLayout& layout = {});

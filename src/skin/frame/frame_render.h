// Rendering of a skinned frame: the back buffer painted from the theme picture, the outlines, the
// caption snapshot, the icon and title, the caption buttons, and the composite copy the controls
// sample. Single buttons and the title are redrawn from the caption snapshot without a full
// render.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "skin/core/theme_ahead.h"

class GdipGraphics;

// A frame's theme layer (kThemeLayerFrame): the theme colour and picture; the outlined one
// (kThemeLayerOutlinedFrame) adds a skinned caption's outlines. Safe on the theme's preparation
// thread: they read nothing but their arguments and the skin's DPI.
void paintFrameLayer(HDC layer, int width, int height, const ThemeLook& theme);
void paintOutlinedFrameLayer(HDC layer, int width, int height, const ThemeLook& theme);

// Renders the whole frame into its back buffer and composite; with copyToScreen also resets the
// rounded window region, copies the result to the window (children clipped out, on `dc` when
// one is given) and has the skinned children repaint.
void renderFrame(int windowIndex, HDC dc, bool copyToScreen);

// Before a window's first render: hands the theme's preparation under way the icon and title as
// the window shows them now, to be drawn over its layer there.
void prepareTitleAhead(int windowIndex);

// Draws the icon and the title (the window text unless `text` is given). Outside a render it
// draws on its own graphics, erases the old title from the caption snapshot first and copies the
// area to the window; it does nothing before the first render.
void paintTitle(int windowIndex, GdipGraphics* graphics, bool inRender,
                std::optional<std::string_view> text = std::nullopt);

// How a caption button is drawn: pressed, or normal with its hover layer at `alpha` (0 to 240);
// inside a render on the render's graphics.
struct CaptionButtonPaint {
  GdipGraphics* graphics = nullptr;
  bool inRender = false;
  bool pressed = false;
  int alpha = 0;
};
// Draws caption button `b` (one-based). Outside a render it draws on its own graphics and copies
// only the button's rectangle to the window.
void paintCaptionButton(int windowIndex, int b, const CaptionButtonPaint& paint = {});

// Copies the back buffer to the window, children clipped out: on the paint DC, or on a fresh DC
// right after the render done for the window's first showing.
void blitBackBuffer(int windowIndex, HDC paintDc);

// Repaint requests for the controls directly on the window after a render.
void invalidateSkinnedChildren(int windowIndex);
// The visible list views of the window repaint in full.
void invalidateListViews(HWND window);

// After a theme change: renders the window again without copying it to the screen, invalidates
// it and has its controls take a fresh background.
void refreshAfterThemeChange(int windowIndex);

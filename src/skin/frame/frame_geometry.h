// Where the parts of a skinned frame lie: the caption button strip and its buttons, the hit tests
// of the frame procedure, and the sizing zones along the border.
#pragma once

#include <windows.h>

#include "skin/core/skin_record.h"

inline constexpr int kMinCaptionHeight = 25;
inline constexpr int kStripHeight = 22;
inline constexpr int kCaptionButtonWidth = 26;
inline constexpr int kCloseButtonWidth = 38;
inline constexpr int kCaptionButtonHeight = 18;
inline constexpr int kCornerZone = 10;

// Sets the caption's, the caption buttons' and the sizing border's sizes for the skin's DPI.
void scaleFrameMetrics(SkinWindowRecord& record);

// Recomputes the strip's place and the buttons' hit rectangles from the current client width, so
// the strip keeps to the right edge.
void layoutCaptionButtons(int windowIndex);

// The drawn rectangle of caption button `b` (one-based) as {x, y, width, height}.
[[nodiscard]] RECT captionButtonBounds(const SkinWindowRecord& record, int b);

// The caption button whose hit rectangle strictly contains the point, 0 for none.
[[nodiscard]] int hitCaptionButton(int windowIndex, int x, int y);
// The point lies over the button strip (with two pixels to its left).
[[nodiscard]] bool inButtonStrip(int windowIndex, LPARAM point);

// A border zone that resizes the window: the cursor shown over it and the size command.
struct SizingZone {
  LPCSTR cursor = nullptr;
  WPARAM command = 0;
};
// The first of the eight zones (edges, then corners) that holds the point of a W x H client area
// with border `border`; a zone with no command when none does.
[[nodiscard]] SizingZone sizingZoneAt(int x, int y, int width, int height, int border);

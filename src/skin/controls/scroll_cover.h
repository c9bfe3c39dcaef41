// Scroll covers: small disabled "Static" windows laid exactly over the system scroll bars of an
// edit box or a list-type control and painted as skinned scroll bars from the control's scroll
// bar state. Being disabled, they let the pointer through to the real scroll bar underneath.
#pragma once

#include <windows.h>

#include "skin/core/control_records.h"

enum class ScrollOrientation { Vertical, Horizontal };

// Parts of a scroll bar for hover painting.
enum ScrollPart : int {
  kScrollNone = 0,  // nothing, or the track
  kScrollThumb = 1,
  kScrollFirstArrow = 3,   // up or left
  kScrollSecondArrow = 4,  // down or right
};

// A cover for the control's scroll bar of that orientation, a sibling above it: over the bar when
// `visible`, else hidden at (0, 0) with 10 x 10 pixels.
HWND createScrollCover(HWND control, bool visible, ScrollOrientation orientation, int windowIndex);

// Shows or hides the control's covers by its scroll bars and visibility, and moves them onto the
// bars while the control is visible.
void placeScrollCovers(HWND control);

// The covers of a skinned edit box or list-type control; null for any other window.
[[nodiscard]] ScrollCovers* scrollCoversOf(HWND control);

// The part under a screen point, from the part rectangles of the last paint.
[[nodiscard]] int hitScrollPart(HWND control, POINT screenPoint, ScrollOrientation orientation);

// Paints the cover of the control's bar with the hovered part; into `target` (a DC of the cover)
// when one is given, else into a DC of its own. Nothing when the cover is missing or hidden.
void paintVerticalScrollBar(HWND control, int part, HDC target = nullptr);
void paintHorizontalScrollBar(HWND control, int part, HDC target = nullptr);

// Repaints the covers of the bars the control has, no part hovered.
void repaintScrollCovers(HWND control);

// Passes a message on to the control's previous procedure (through `passOn` when given). The
// system draws its own scroll bar over a cover whenever the control changes its bars, so the covers
// are repainted when the bars changed; `scrolled` runs first when the control scrolled.
using PassOn = LRESULT (*)(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT passOnFollowingScroll(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                              void (*scrolled)(HWND control), PassOn passOn = nullptr);

// The cover's procedure: it paints itself from the control it covers.
LRESULT CALLBACK scrollCoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The caption under the mouse: hover fades of the caption buttons, press and release, caption
// dragging, border sizing with its cursors, and the buttons' commands.
#pragma once

#include <windows.h>

// Timer id of a frame's hover animation: the window handle itself.
[[nodiscard]] inline UINT_PTR hoverTimerId(HWND window) {
  return reinterpret_cast<UINT_PTR>(window);
}
inline constexpr UINT kHoverTickMs = 20;
inline constexpr int kFadeSteps = 8;
inline constexpr int kFadeAlphaStep = 30;

void onFrameMouseMove(int windowIndex, LPARAM point);
// One tick of the hover animation.
void onHoverTick(int windowIndex);
void onFrameMouseLeave(int windowIndex);
void onFramePress(int windowIndex, LPARAM point);
void onFrameRelease(int windowIndex);
void onFrameDoubleClick(int windowIndex, LPARAM point);

// Starts the caption drag or the border resize that the point asks for (may run the system's
// modal move or size loop).
void startDragOrSize(int windowIndex, LPARAM point, int width, int height);
// Shows the resize cursor of the border zone under the point.
void setSizingCursor(int windowIndex, LPARAM point, int width, int height);

// Close, maximize/restore or minimize, by the button's kind. The window may be gone afterwards.
void captionButtonAction(int windowIndex, int b);

// What the parent of skinned controls (a skinned window or a container) answers for them: owner
// drawing, the list views' custom drawing, colour requests with skin-background brushes, and
// repaints after notifications.
#pragma once

#include <windows.h>

// Handles a parent-side message. True when the message is answered here and `answer` is the
// result (the colour requests, a list view's custom drawing); false when it must still go to the
// previous procedure.
bool answerParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);

// Answers a colour request for a skinned control: its text colour, a transparent background and a
// pattern brush of the skin behind it (kept in its properties, replacing the last one).
LRESULT answerWithSkinBrush(HDC dc, HWND control);

// A new bitmap of the skin behind the control's client area, washed with white at the
// background wash alpha. The caller owns it.
[[nodiscard]] HBITMAP controlBackgroundBitmap(HWND control);

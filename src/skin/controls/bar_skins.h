// Track bars, progress bars and up-down controls drawn by the skin, over their whole window
// rectangle, from the values the controls report.
#pragma once

#include <windows.h>

#include <optional>

void skinTrackBars(int windowIndex, HWND parent);
void skinProgressBars(int windowIndex, HWND parent);
void skinUpDowns(int windowIndex, HWND parent);

LRESULT CALLBACK trackBarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK progressSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK upDownSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The painters take the window's index and the control's index in its kind's array; nothing
// happens when either is out of range. Each draws into the control's window DC.
void paintProgressBar(int windowIndex, int recordIndex);
void paintTrackBar(int windowIndex, int recordIndex);
// Hover defaults to the record, press is the record's; the hot half comes from `point` (client
// coordinates) when one is given, else from the last click while pressed, else from the record.
void paintUpDown(int windowIndex, int recordIndex, std::optional<bool> hovered = std::nullopt,
                 std::optional<POINT> point = std::nullopt);

// 1 for the second half (bottom, or right for a horizontal up-down) under the client point, else 0.
[[nodiscard]] int upDownHalfAt(int windowIndex, int recordIndex, POINT point);

// What the paint benchmark's sections share: timing, medians, the skin's accounting around a
// section, and the window with the main window's controls.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "skin/support/skin_test_support.h"

double nowMs();

// Median milliseconds of `runs` calls of the routine; messages are pumped between calls.
double medianMs(int runs, const std::function<void()>& routine);

// Milliseconds of one full repaint of a window and all its children (RedrawWindow with
// RDW_ALLCHILDREN and RDW_UPDATENOW), median of `runs`.
double fullRepaintMs(HWND window, int runs = 40);

// A popup of the main window's size holding the main window's controls (their handles set), not
// skinned. Null on failure.
HWND createPlainMainControlsWindow();
void destroyMainControlsWindow(HWND window);

// Prints one figure line: "paint: <label> <ms> ms".
void printFigure(const char* label, double ms);

// Compares the accounting with a baseline and prints it; false when it did not come back.
bool reportAccounting(const char* section, const SkinAccounting& before);

// The set-up of the control painter tests: a skinned test window (its back buffer holds the
// pattern) with a group box registered as a container, like the main window's, and the controls
// inside it. Pixels are read from the screen through the controls' own DCs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "skin/core/skin_record.h"
#include "skin/support/skin_test_support.h"

class SkinnedGroupTest : public testing::Test {
 protected:
  static constexpr int kGroupX = 10, kGroupY = 10;

  void SetUp() override;

  // A control inside the group box, at (x, y) in the group's client area.
  HWND add(const char* className, DWORD style, int x, int y, int width, int height,
           const char* text = "", DWORD exStyle = 0);
  // Registers the group box and skins its children, then paints everything.
  void skinGroup();
  SkinWindowRecord& record();

  TestFrame frame{440, 360};
  HWND group = nullptr;
};

// Paints the window and its children now, frames included, and handles what that posts.
void paintNow(HWND window);

// A pixel of the window on the screen: client coordinates, or window coordinates when
// `windowCoordinates`.
[[nodiscard]] COLORREF screenPixel(HWND window, int x, int y, bool windowCoordinates = false);

// Text or glyph ink: much darker than the background it lies on.
[[nodiscard]] bool isInk(COLORREF colour, COLORREF background);

// The skin pattern behind a point of a control: window coordinates, or client coordinates when
// `client`.
[[nodiscard]] COLORREF patternBehind(HWND control, int x, int y, bool client = false);

// Ink pixels in a rectangle of the window's client area on the screen, each compared with the
// skin pattern behind it.
[[nodiscard]] int inkPixels(HWND window, const RECT& area);

// Pixels in the rectangle of the client area that differ from the skin pattern behind them by
// more than `tolerance`.
[[nodiscard]] int pixelsOffPattern(HWND window, const RECT& area, int tolerance = 2);

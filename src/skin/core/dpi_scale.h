// The skin's and the layout's lengths are written in pixels at 96 dpi; scaled() turns them into
// pixels of the screen the window is on, so text, outlines and pictures are drawn at the screen's
// own resolution. The scale is set on the GUI thread; the theme's preparation thread reads it too.
#pragma once

#include <windows.h>

inline constexpr int kBaseDpi = 96;

// The DPI of the window's screen: GetDpiForWindow where the system has it, else the screen DC's
// (also for a null window, before any window exists).
[[nodiscard]] int windowDpi(HWND window);

// The DPI the skin lays out and draws at: 96 until set.
[[nodiscard]] int skinDpi();
void setSkinDpi(int dpi);

// A 96-dpi length at `dpi`, rounded to the nearest pixel (halves away from zero) as MulDiv does;
// the identity at 96, so nothing moves by a pixel there.
[[nodiscard]] constexpr int scaledTo(int value, int dpi) {
  if (dpi == kBaseDpi) return value;
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = kBaseDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                       : -((-product + half) / kBaseDpi));
}

// A 96-dpi length at the skin's DPI.
[[nodiscard]] int scaled(int value);
[[nodiscard]] float scaledReal(float value);

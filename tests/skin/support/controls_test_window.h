// A skinned test window built for the controls the main window does not have: a combo box of
// each style and a toolbar with buttons in every state. Its back buffer and composite hold the
// test pattern, or plain white for painters easier to read on white.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "skin/support/skin_test_support.h"

inline constexpr int kToolbarOpen = 100;      // enabled, with image and text
inline constexpr int kToolbarChecked = 101;   // checked
inline constexpr int kToolbarPressed = 102;   // pressed
inline constexpr int kToolbarDisabled = 103;  // not enabled
inline constexpr int kToolbarHidden = 104;    // hidden
inline constexpr int kToolbarMore = 105;      // drop-down button
// Button indexes: the separator sits between the checked and the pressed button.
inline constexpr int kToolbarSeparatorIndex = 2;

class ControlsTestWindow {
 public:
  explicit ControlsTestWindow(bool whiteBackground = false);
  ~ControlsTestWindow();
  ControlsTestWindow(const ControlsTestWindow&) = delete;
  ControlsTestWindow& operator=(const ControlsTestWindow&) = delete;

  [[nodiscard]] HWND window() const { return frame_.window(); }
  [[nodiscard]] int index() const { return frame_.index(); }
  [[nodiscard]] HWND simpleCombo() const { return simple_; }
  [[nodiscard]] HWND dropDownCombo() const { return dropDown_; }
  [[nodiscard]] HWND dropListCombo() const { return dropList_; }
  [[nodiscard]] HWND toolbar() const { return toolbar_; }

  // The window's composite: where the controls present what they painted.
  [[nodiscard]] HDC composite() const;
  // The colour the window's back buffer holds at (x, y) of the window.
  [[nodiscard]] COLORREF background(int x, int y) const;
  // A control's rectangle (window rectangle) in the window's coordinates.
  [[nodiscard]] RECT placeOf(HWND control) const;
  // Repaints the window and all its controls now.
  void repaint() const;

  // The composite's pixel at (x, y) of the window.
  [[nodiscard]] COLORREF shown(int x, int y) const { return pixelAt(composite(), x, y); }
  // How many pixels of the composite in `area` the predicate picks.
  template <typename Pick>
  [[nodiscard]] int count(const RECT& area, Pick pick) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += pick(shown(x, y)) ? 1 : 0;
    return n;
  }

 private:
  TestFrame frame_{480, 260};
  bool white_;
  HWND simple_ = nullptr, dropDown_ = nullptr, dropList_ = nullptr, toolbar_ = nullptr;
  HIMAGELIST images_ = nullptr;
};

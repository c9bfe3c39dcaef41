// A real main window for each test, created and destroyed on the test thread.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "skin/core/window_geometry.h"  // windowText

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND window = nullptr;
};

// Screen-independent rectangle of a child in its parent's client coordinates.
RECT childRect(HWND child);
// Class name of a window.
std::string className(HWND window);

// Clicks per control, counted by the handlers bound as countClick<&control>.
std::map<HWND, int>& controlClicks();
template <HWND* Control>
void countClick() {
  ++controlClicks()[*Control];
}

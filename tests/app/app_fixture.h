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

// The main window registered by hand as a skinned window whose back buffer holds the test
// pattern, as the skinned frame would register it; controls are skinned by the test.
class SkinnedMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  int index = 0;  // the window's index in the skin window table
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

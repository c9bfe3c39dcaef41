// A real main window for each test, created and destroyed on the test thread.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND window = nullptr;
};

// Screen-independent rectangle of a child in its parent's client coordinates.
RECT childRect(HWND child);
// Window text in code page 936.
std::string windowText(HWND window);
// Class name of a window.
std::string className(HWND window);

/*
 * Prepares globals, then modules, then the window for each test, and releases the globals only
 * after the window is gone.
 */
#include "app_fixture.h"

#include <string>

#include "app/controls.h"
#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/main_window.h"
#include "support/wait.h"

void MainWindowTest::SetUp() {
  initGlobals();
  ASSERT_TRUE(runModuleInitialisers());
  window = createMainWindow(GetModuleHandleA(nullptr));
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  testsupport::pumpMessages();
}

void MainWindowTest::TearDown() {
  // The handle is null after a failed SetUp, and stale when the test itself closed the window.
  if (window && IsWindow(window)) DestroyWindow(window);
  testsupport::pumpMessages();
  releaseGlobals();
}

RECT childRect(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string className(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::map<HWND, int>& controlClicks() {
  // Lives as long as the process, so counts carry over between tests unless a caller clears them.
  static std::map<HWND, int> clicks;
  return clicks;
}

// The program's one window: its class, creation, procedure and the page switch of the tab control.
#pragma once

#include <windows.h>

constexpr const char* kMainWindowClass = "QorvanduMainWindow";
constexpr const char* kMainWindowCaption = "Qorvandu · Velvora MV 下载工具";

// Creates `MainWindow` (461 x 574 at 50, 50, no system caption, no sizing border) with its
// controls; `onMainWindowCreated` runs before it is shown. Null on failure.
[[nodiscard]] HWND createMainWindow(HINSTANCE instance);

// Selects page `page` (zero-based) of `选择夹1` and shows exactly that page's controls.
void setCurrentPage(int page);
[[nodiscard]] int currentPage();

/*
 * Works out the size from the primary screen and the taskbar's rectangle, whose longer side tells
 * whether it lies horizontally or at a side.
 */
#include "skin/frame/work_area.h"

namespace {
constexpr int kAutoHideTolerance = 5;
}

SIZE workAreaSize(bool forMinMaxInfo) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT tray{};
  const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  if (taskbar) GetWindowRect(taskbar, &tray);
  const int trayWidth = tray.right - tray.left, trayHeight = tray.bottom - tray.top;
  if (trayWidth - trayHeight > 0) {
    // On a screen 1080 high, a top of 1075 or more counts as hidden.
    const bool autoHidden = tray.top < 0 || tray.top >= screenHeight - kAutoHideTolerance;
    return {screenWidth, autoHidden ? screenHeight : screenHeight - trayHeight};
  }
  const bool visible = taskbar && (GetWindowLongPtrA(taskbar, GWL_STYLE) & WS_VISIBLE) != 0;
  if (forMinMaxInfo && !visible) return {screenWidth, screenHeight};
  return {screenWidth - trayWidth, screenHeight};
}

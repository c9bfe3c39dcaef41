#include "skin/core/window_props.h"

WNDPROC subclassWindow(HWND window, WNDPROC procedure) {
  // The previous procedure can legitimately read as 0 only on failure; clear the error first.
  SetLastError(0);
  const LONG_PTR previous =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (!previous && GetLastError() != 0) return nullptr;
  return reinterpret_cast<WNDPROC>(previous);
}

LRESULT callPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const char* name) {
  const auto previous = readPropAs<WNDPROC>(window, name);
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

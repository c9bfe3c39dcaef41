#include "app/events.h"

#include <vector>

namespace {

constexpr const char* kPreviousProcProperty = "Qv_ForwardProc";

struct Binding {
  HWND control;
  UINT code;
  ControlEventHandler handler;
};

// GUI thread only: bindings are made and used by the main window's thread.
std::vector<Binding> bindings;

LRESULT CALLBACK forwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProcProperty));
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY: {
      const HWND top = GetAncestor(window, GA_ROOT);
      if (top && top != window) return SendMessageA(top, message, wParam, lParam);
      break;
    }
    case WM_NCDESTROY:
      RemovePropA(window, kPreviousProcProperty);
      if (previous) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      break;
    default:
      break;
  }
  return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool forwardNotifications(HWND container) {
  if (!container || GetPropA(container, kPreviousProcProperty)) return container != nullptr;
  // The previous procedure is stored before the switch, so no message ever reaches the forwarder
  // without it.
  const LONG_PTR previous = GetWindowLongPtrA(container, GWLP_WNDPROC);
  if (previous == 0) return false;
  if (!SetPropA(container, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous))) return false;
  SetLastError(0);
  if (SetWindowLongPtrA(container, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&forwardingProc)) ==
          0 &&
      GetLastError() != 0) {
    RemovePropA(container, kPreviousProcProperty);
    return false;
  }
  return true;
}

void bindControlEvent(HWND control, UINT code, ControlEventHandler handler) {
  for (Binding& binding : bindings) {
    if (binding.control == control && binding.code == code) {
      binding.handler = handler;
      return;
    }
  }
  bindings.push_back({control, code, handler});
}

void clearControlEvents() { bindings.clear(); }

bool dispatchControlEvent(HWND control, UINT code) {
  for (const Binding& binding : bindings) {
    if (binding.control == control && binding.code == code && binding.handler) {
      binding.handler();
      return true;
    }
  }
  return false;
}

/*
 * Brings notifications of nested controls to the top-level window and runs the handler bound to a
 * control and code. Containers are subclassed to pass the messages up; dispatchControlEvent then
 * searches the table that bindControlEvent fills.
 */
#include "app/events.h"

#include <vector>

#include "skin/core/window_props.h"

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
  // Read before the switch, because WM_NCDESTROY removes the property and must still reach the
  // previous procedure.
  const auto previous = readPropAs<WNDPROC>(window, kPreviousProcProperty);
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY: {
      const HWND top = GetAncestor(window, GA_ROOT);
      // A window that is its own root is left out, or it would send the message to itself without
      // end.
      if (top && top != window) return SendMessageA(top, message, wParam, lParam);
      break;
    }
    case WM_NCDESTROY:
      restorePreviousProc(window, kPreviousProcProperty);
      removeProp(window, kPreviousProcProperty);
      break;
    default:
      break;
  }
  return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool forwardNotifications(HWND container) {
  // Subclassing twice would record forwardingProc as its own predecessor, so a container already
  // hooked just reports true.
  if (!container || readProp(container, kPreviousProcProperty)) return container != nullptr;
  return subclassKeepingPrevious(container, forwardingProc, kPreviousProcProperty);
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
      // The loop is left right after the call, so a handler may itself change the table.
      binding.handler();
      return true;
    }
  }
  return false;
}

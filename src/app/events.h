// Routing of control notifications to the main window's handlers.
//
// A control sends WM_COMMAND and WM_NOTIFY to its parent, which for most controls here is a group
// box or the tab control, not the main window. Every container is subclassed once so that it hands
// these two messages on to its top-level window; the main window then looks the event up in one
// table of bindings. A skin that later subclasses a container passes unhandled messages to the
// previous procedure, so the routing keeps working underneath it.
#pragma once

#include <windows.h>

using ControlEventHandler = void (*)();

// Makes the container hand WM_COMMAND and WM_NOTIFY on to its top-level window. False when the
// window could not be subclassed.
[[nodiscard]] bool forwardNotifications(HWND container);

// Binds a handler to a control's notification code (BN_CLICKED, NM_DBLCLK, ...). A later binding
// of the same control and code replaces the earlier one.
void bindControlEvent(HWND control, UINT code, ControlEventHandler handler);
void clearControlEvents();

// Runs the handler bound to the control and code; false when there is none.
bool dispatchControlEvent(HWND control, UINT code);

// Addresses dropped on the main window: text or a link dragged from a browser, or an Internet
// shortcut (.url file) dragged from the desktop. A drop does what the same address on the command
// line does (app/outside_addresses.h); data without an address is refused as it is dragged in.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

#include "text/com_ref.h"

// The address the data holds, trimmed, or empty when it holds none. Looked for in this order: a
// browser's link ("UniformResourceLocatorW", then its ANSI form), the first Internet shortcut among
// dropped files (its [InternetShortcut] URL=), then the first line of the text.
[[nodiscard]] std::wstring addressInData(IDataObject* data);

// A new drop target (one reference, the caller's) that queues what is dropped for `window`.
[[nodiscard]] ComRef<IDropTarget> newAddressDropTarget(HWND window);

// Posted to the main window once it is made: drops are taken from its first message on. Starting
// OLE is not needed for the first paint, and it cost the start-up about 5 ms before the window
// could be shown.
inline constexpr UINT kAcceptDropsMessage = WM_APP + 3;

// Starts OLE on the window's (the calling) thread and registers the window as a drop target; false
// when either cannot be done (the window then takes no drops, nothing else changes).
bool acceptDroppedAddresses(HWND window);
// Revokes the registration and ends OLE on the thread again.
void stopAcceptingDroppedAddresses(HWND window);

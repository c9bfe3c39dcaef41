// The size a maximized skinned window takes: the screen less the taskbar, found by its class.
#pragma once

#include <windows.h>

// For a taskbar along the bottom or top: the screen less its height, or the whole screen when it
// is auto-hidden (parked at or past the bottom edge). For one at a side: the screen less its
// width; for the minimum/maximum answer only while the taskbar is visible. Without a taskbar:
// the whole screen.
[[nodiscard]] SIZE workAreaSize(bool forMinMaxInfo);

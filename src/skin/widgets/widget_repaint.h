// The skin behind a window's widgets has changed (a new theme, a new size, a container moved):
// every bar and panel of the window takes a fresh background at its next paint.
#pragma once

#include <windows.h>

// Marks the bars and panels whose hosts lie inside the top-level window, and invalidates them.
void markWidgetsForRepaint(HWND topLevel);

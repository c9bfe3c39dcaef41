// Windows docked into a skinned window or container keep filling its client area: a full-width
// one from its top down, 2 pixels in at the sides; another from its own left and top, 2 pixels
// in at the right and bottom.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/core/control_records.h"

// Lays the docked windows out in a client area of width x height. `fullWidthBottom` is the margin
// a full-width window keeps at the bottom (the frame keeps 4, a container none). The list is
// taken by value: moving a window can reach its host again and change the host's own list.
void layOutDockedWindows(std::vector<DockedWindow> docked, int width, int height,
                         int fullWidthBottom);

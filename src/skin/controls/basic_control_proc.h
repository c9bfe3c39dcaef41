// The hover bookkeeping every hot-tracked control skin shares. A kind's painter is called for the
// hover and leave states.
#pragma once

#include <windows.h>

#include "skin/controls/control_common.h"

// Handles what every kind shares; false when the message is left to the kind.
template <typename Record, typename HoverPaint>
bool handleCommonControlMessage(const ControlRef<Record>& ref, HWND window, UINT message,
                                int hotKind, HoverPaint paintHover) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (hotKind >= 0 && hoverEntered(*ref.owner, window, ref.index, hotKind)) paintHover(true);
      return false;
    case WM_MOUSELEAVE:
      hoverLeft(*ref.owner);
      paintHover(false);
      return false;
    default:
      return false;
  }
}

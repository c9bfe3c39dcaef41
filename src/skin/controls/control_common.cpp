/*
 * Links a control to its record through window properties and remembers which control the pointer
 * is over. registerControl writes the properties after subclassing, under separate names for
 * toolbars, so one window can carry both sets.
 */
#include "skin/controls/control_common.h"

WNDPROC registerControl(HWND control, WNDPROC procedure, int index, int windowIndex, bool toolbar) {
  const WNDPROC previous = subclassWindow(control, procedure);
  writeProp(control, toolbar ? prop::kToolbarIndex : prop::kIndex, index);
  writeProp(control, toolbar ? prop::kToolbarOwnerIndex : prop::kOwnerIndex, windowIndex);
  writeProp(control, toolbar ? prop::kToolbarPreviousProc : prop::kPreviousProc,
            reinterpret_cast<LONG_PTR>(previous));
  return previous;
}

bool hoverEntered(SkinWindowRecord& owner, HWND window, int index, int hotKind) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  owner.hot.hoveredIndex = index;
  // Indexes count within one kind: going from edit 2 to a button with index 2 changes only hotKind
  // and must still answer true.
  if (owner.hot.hotIndex == owner.hot.hoveredIndex && owner.hot.hotKind == hotKind) return false;
  owner.hot.hotIndex = owner.hot.hoveredIndex;
  owner.hot.hotKind = hotKind;
  return true;
}

void hoverLeft(SkinWindowRecord& owner) { owner.hot.hotIndex = 0; }

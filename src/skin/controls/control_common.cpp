#include "skin/controls/control_common.h"

#include "skin/core/child_windows.h"

WNDPROC registerControl(HWND control, WNDPROC procedure, int index, int windowIndex, bool toolbar) {
  const WNDPROC previous = subclassWindow(control, procedure);
  writeProp(control, toolbar ? prop::kToolbarIndex : prop::kIndex, index);
  writeProp(control, toolbar ? prop::kToolbarOwnerIndex : prop::kOwnerIndex, windowIndex);
  writeProp(control, toolbar ? prop::kToolbarPreviousProc : prop::kPreviousProc,
            reinterpret_cast<LONG_PTR>(previous));
  return previous;
}

namespace {

const ChildListing* openListing = nullptr;  // the innermost listing alive (GUI thread)

}  // namespace

ChildListing::ChildListing(HWND parent) : parent_(parent), outer_(openListing) {
  for (const HWND child : childWindowsOf(parent)) {
    Child listed{child, {}};
    if (GetClassNameA(child, listed.className, sizeof listed.className) > 0)
      children_.push_back(listed);
  }
  openListing = this;
}

ChildListing::~ChildListing() { openListing = outer_; }

const ChildListing* ChildListing::of(HWND parent) {
  for (const ChildListing* listing = openListing; listing; listing = listing->outer_)
    if (listing->parent_ == parent) return listing;
  return nullptr;
}

bool hoverEntered(SkinWindowRecord& owner, HWND window, int index, int hotKind) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  owner.hot.hoveredIndex = index;
  if (owner.hot.hotIndex == owner.hot.hoveredIndex && owner.hot.hotKind == hotKind) return false;
  owner.hot.hotIndex = owner.hot.hoveredIndex;
  owner.hot.hotKind = hotKind;
  return true;
}

void hoverLeft(SkinWindowRecord& owner) { owner.hot.hotIndex = 0; }

// What the control skins share: finding a control's record from its properties, registering a
// control, and the hover bookkeeping of the subclass procedures.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/core/child_windows.h"
#include "skin/core/skin_record.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"

// The owning record and the control's record of one kind, both null when either index is out
// of range.
template <typename Record>
struct ControlRef {
  SkinWindowRecord* owner = nullptr;
  Record* record = nullptr;
  int index = 0;
  explicit operator bool() const { return record != nullptr; }
};

template <typename Record>
[[nodiscard]] ControlRef<Record> controlRef(HWND window,
                                            std::vector<Record> SkinWindowRecord::*array,
                                            bool toolbar = false) {
  ControlRef<Record> ref;
  ref.owner = ownerRecordOf(window, toolbar);
  if (!ref.owner) return ref;
  ref.index = readIndexProp(window, toolbar ? prop::kToolbarIndex : prop::kIndex);
  ref.record = recordAt(ref.owner->*array, ref.index);
  if (ref.record && ref.record->window != window) ref.record = nullptr;
  if (!ref.record) ref.owner = nullptr;
  return ref;
}

// Subclasses the control and sets its three properties; returns the previous procedure.
WNDPROC registerControl(HWND control, WNDPROC procedure, int index, int windowIndex,
                        bool toolbar = false);

// The one set-up of a control of a kind under the skinned window `windowIndex`. Nothing happens
// when the window is not registered or the control has a record of the kind already: subclassing
// twice would make the control its own previous procedure. Otherwise takes a slot, lets `fill` set
// the record up (it must not skin other controls: the arrays would move under it) and subclasses
// the control. Answers the record's index, 0 when nothing was done.
template <typename Record, typename Fill>
int setUpControl(int windowIndex, HWND control, std::vector<Record> SkinWindowRecord::*array,
                 WNDPROC procedure, Fill fill, bool toolbar = false) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !control || findRecord(owner->*array, control)) return 0;
  const int index = takeRecordSlot(owner->*array);
  Record& record = *recordAt(owner->*array, index);
  record.window = control;
  fill(record);
  const WNDPROC previous = registerControl(control, procedure, index, windowIndex, toolbar);
  if constexpr (requires { record.previousProc; }) record.previousProc = previous;
  return index;
}

// Visits the direct children of `parent` of the class, in order. Inside a ChildWindowsPass (the
// skinning of a container opens one) every class asked for is picked from the pass's one listing
// of the children: skinning one container asked the system about twenty times. Class names are
// answered in the process.
template <typename Visit>
void forEachChildOfClass(HWND parent, const char* className, Visit visit) {
  if (childWindowsPassOpen()) {
    char name[64];
    for (const HWND child : childWindowsOf(parent)) {
      if (GetClassNameA(child, name, sizeof name) > 0 && lstrcmpiA(name, className) == 0)
        visit(child);
    }
    return;
  }
  for (HWND child = FindWindowExA(parent, nullptr, className, nullptr); child;
       child = FindWindowExA(parent, child, className, nullptr)) {
    visit(child);
  }
}

[[nodiscard]] inline bool styleHas(HWND window, LONG_PTR bits) {
  return (GetWindowLongPtrA(window, GWL_STYLE) & bits) == bits;
}

// The pointer moved over a control: arms the leave notice and answers whether the control must
// be painted in its hover state now (once per entry, or when another kind was hot).
bool hoverEntered(SkinWindowRecord& owner, HWND window, int index, int hotKind);
// The pointer left a control.
void hoverLeft(SkinWindowRecord& owner);

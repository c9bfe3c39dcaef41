// Rows inserted into a skinned list view with the list hidden from drawing. Under Wine, every
// SetScrollInfo call redraws the system scroll bar, changed or not, and the list view sets both of
// its bars twice for each row it inserts: four system scroll-bar draws of several milliseconds,
// all under the skin's covers where they never show. A batch appends its rows one by one through
// SendMessage from the pool threads, so each of those draws held up a pool thread. While the row
// goes in, the list's WS_VISIBLE bit is cleared (as WM_SETREDRAW does in the default procedure),
// so the system skips the drawing; what the list would have invalidated meanwhile is invalidated
// afterwards, and the covers follow the new bar state as before.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "skin/controls/list_skin.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/window_props.h"

namespace {

// The list being passed an insertion undrawn. GUI thread only, where the skinned lists'
// procedures run; one insertion at a time (a nested one is passed on as it is).
struct UndrawnInsertion {
  HWND list = nullptr;
  bool togglingStyle = false;  // the skin's own change of WS_VISIBLE is under way
  bool touched = false;        // another message reached the list meanwhile
};
UndrawnInsertion undrawn;

constexpr LONG_PTR kBars = WS_VSCROLL | WS_HSCROLL;

void setVisibleBit(HWND list, bool visible) {
  const LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
  undrawn.togglingStyle = true;
  SetWindowLongPtrA(list, GWL_STYLE, visible ? style | WS_VISIBLE : style & ~WS_VISIBLE);
  undrawn.togglingStyle = false;
}

// Where the rows are drawn: the client area below the header.
RECT rowArea(HWND list) {
  RECT area{};
  GetClientRect(list, &area);
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  if (header && IsWindowVisible(header)) {
    RECT place{};
    GetWindowRect(header, &place);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&place), 2);
    area.top = std::max(area.top, place.bottom);
  }
  return area;
}

// What the list invalidates for an inserted row: the row and every row below it (they moved down
// by one), as far as the client area goes.
void invalidateFromRow(HWND list, int row) {
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  if (!SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds))) return;
  const RECT area = rowArea(list);
  RECT part{area.left, bounds.top, area.right, area.bottom};
  if (IntersectRect(&part, &part, &area)) InvalidateRect(list, &part, TRUE);
}

struct Scrolled {
  LONG_PTR bars = 0;
  int vertical = 0, horizontal = 0;
  static Scrolled of(HWND list) {
    return {GetWindowLongPtrA(list, GWL_STYLE) & kBars, GetScrollPos(list, SB_VERT),
            GetScrollPos(list, SB_HORZ)};
  }
  bool operator==(const Scrolled&) const = default;
};

}  // namespace

bool isListInsertion(HWND list, UINT message) {
  return (message == LVM_INSERTITEMA || message == LVM_INSERTITEMW) &&
         listKindOf(list) == ListKind::ListView;
}

bool swallowedWhileUndrawn(HWND list, UINT message) {
  if (list != undrawn.list) return false;
  if (undrawn.togglingStyle && (message == WM_STYLECHANGING || message == WM_STYLECHANGED))
    return true;
  undrawn.touched = true;
  return false;
}

LRESULT passOnInsertionUndrawn(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (undrawn.list || !IsWindowVisible(list))
    return callPreviousProc(list, message, wParam, lParam);
  const Scrolled before = Scrolled::of(list);
  undrawn = UndrawnInsertion{list};
  setVisibleBit(list, false);
  const LRESULT row = callPreviousProc(list, message, wParam, lParam);
  const bool touched = undrawn.touched;
  if (IsWindow(list)) setVisibleBit(list, true);
  undrawn = UndrawnInsertion{};
  if (!IsWindow(list)) return row;
  if (touched || Scrolled::of(list) != before) {
    // The bars came or went, the list scrolled, or something else changed it: all of it again,
    // the header and the frame included, with the covers laid on the new bars.
    placeScrollCovers(list);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  } else if (row >= 0) {
    invalidateFromRow(list, static_cast<int>(row));
  }
  return row;
}

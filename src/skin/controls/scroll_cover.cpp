/*
 * Lays a disabled child window over each scroll bar of a skinned edit or list, so that the
 * system's bar keeps working underneath while a drawn one is seen. createScrollCover makes a cover
 * and leaves storing its handle to the caller; the other functions find it again through
 * scrollCoversOf. placeScrollCovers must run after the control's layout or visibility changes.
 * passOnFollowingScroll wraps a message that may scroll and repaints the bars it altered. Painting
 * also records the part rectangles that hitScrollPart tests, so hit results are as fresh as the
 * last painting.
 */
#include "skin/controls/scroll_cover.h"

#include "skin/core/kept_image.h"
#include "skin/core/paint_scope.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

namespace {

LONG objectOf(ScrollOrientation orientation) {
  return orientation == ScrollOrientation::Vertical ? OBJID_VSCROLL : OBJID_HSCROLL;
}

bool hasBar(HWND control, ScrollOrientation orientation) {
  return orientation == ScrollOrientation::Vertical ? hasVerticalScroll(control)
                                                    : hasHorizontalScroll(control);
}

// The scroll bar's rectangle in the client coordinates of the control's parent, where the cover
// lives; false when the system reports no bar.
bool barRectInParent(HWND control, ScrollOrientation orientation, RECT& place) {
  SCROLLBARINFO info{sizeof info};
  if (!GetScrollBarInfo(control, objectOf(orientation), &info)) return false;
  if (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) return false;
  place = info.rcScrollBar;
  // The bar is reported in screen coordinates; the rectangle is mapped as two points, its top left
  // and bottom right corners.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return true;
}

// The two scroll bars as the control keeps them.
struct ScrollState {
  SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL};
  SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL};
  LONG_PTR bars = 0;

  static ScrollState of(HWND control) {
    ScrollState state;
    state.bars = GetWindowLongPtrA(control, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
    // A bar the control does not have keeps its zeroed values, so two snapshots without that bar
    // compare as equal.
    if (state.bars & WS_VSCROLL) GetScrollInfo(control, SB_VERT, &state.vertical);
    if (state.bars & WS_HSCROLL) GetScrollInfo(control, SB_HORZ, &state.horizontal);
    return state;
  }
};

bool samePosition(const SCROLLINFO& a, const SCROLLINFO& b) { return a.nPos == b.nPos; }

// Compares what shapes the bar, not just whether the content moved. If a row is appended and nMax
// goes from 99 to 100 at the same position, samePosition holds but sameBar does not.
bool sameBar(const SCROLLINFO& a, const SCROLLINFO& b) {
  return a.nPos == b.nPos && a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage;
}

HWND& coverField(ScrollCovers& covers, ScrollOrientation orientation) {
  return orientation == ScrollOrientation::Vertical ? covers.verticalCover : covers.horizontalCover;
}

}  // namespace

HWND createScrollCover(HWND control, bool visible, ScrollOrientation orientation, int windowIndex) {
  const HWND parent = GetParent(control);
  // A placeholder for a bar that is not there yet: the cover is created hidden, and
  // placeScrollCovers moves it once the bar appears.
  RECT place{0, 0, 10, 10};
  if (visible && !barRectInParent(control, orientation, place)) visible = false;
  // WS_DISABLED keeps the cover from taking mouse input, so presses on the bar still reach the
  // control as non-client messages.
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_DISABLED;
  if (visible) style |= WS_VISIBLE;
  const HWND cover =
      CreateWindowExA(0, "Static", "", style, place.left, place.top, rectWidth(place),
                      rectHeight(place), parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!cover) return nullptr;
  // The cover's procedure gets back to its control, and from there to the covers record, through
  // this property.
  writeProp(cover, prop::kCoveredControl, reinterpret_cast<LONG_PTR>(control));
  writeProp(cover, prop::kOwnerIndex, windowIndex);
  writeProp(cover, prop::kPreviousProc,
            reinterpret_cast<LONG_PTR>(subclassWindow(cover, scrollCoverProc)));
  // To the top of the sibling order, above the control.
  SetWindowPos(cover, HWND_TOP, place.left, place.top, rectWidth(place), rectHeight(place),
               SWP_NOACTIVATE);
  // The control's own drawing is clipped by the covers above it: a system bar it draws at any
  // moment (a scroll-info change redraws it at once) never lands on a cover's finished image.
  const LONG_PTR controlStyle = GetWindowLongPtrA(control, GWL_STYLE);
  if (!(controlStyle & WS_CLIPSIBLINGS))
    SetWindowLongPtrA(control, GWL_STYLE, controlStyle | WS_CLIPSIBLINGS);
  return cover;
}

ScrollCovers* scrollCoversOf(HWND control) {
  SkinWindowRecord* owner = ownerRecordOf(control);
  if (!owner) return nullptr;
  const int index = readIndexProp(control, prop::kIndex);
  // Edits and lists are numbered separately, so the same index may exist in both. Comparing the
  // window decides which record is really the control's.
  if (EditSkin* edit = recordAt(owner->edits, index); edit && edit->window == control)
    return &edit->covers;
  if (ListSkin* list = recordAt(owner->lists, index); list && list->window == control)
    return &list->covers;
  return nullptr;
}

void placeScrollCovers(HWND control) {
  ScrollCovers* covers = scrollCoversOf(control);
  if (!covers) return;
  const bool edit = hasClass(control, "Edit");
  const bool visible = IsWindowVisible(control) != FALSE;
  for (const ScrollOrientation orientation :
       {ScrollOrientation::Vertical, ScrollOrientation::Horizontal}) {
    const HWND cover = coverField(*covers, orientation);
    if (!cover) continue;
    // An edit counts as shown by its own visible style, even while a parent is hidden; for other
    // controls the parents must be visible too.
    const bool shown = hasBar(control, orientation) && (edit ? hasVisibleStyle(control) : visible);
    ShowWindow(cover, shown ? SW_SHOWNA : SW_HIDE);
    RECT place{};
    // While the control is hidden its bar is not measured, so the cover keeps its old place until
    // a later call.
    if (!visible || !barRectInParent(control, orientation, place)) continue;
    RECT current{};
    GetWindowRect(cover, &current);
    MapWindowPoints(nullptr, GetParent(cover), reinterpret_cast<POINT*>(&current), 2);
    // A cover already in place is not moved, which spares a needless repaint.
    if (EqualRect(&current, &place)) continue;
    // The sibling order is left alone, because the cover must stay above the control.
    SetWindowPos(cover, nullptr, place.left, place.top, rectWidth(place), rectHeight(place),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int hitScrollPart(HWND control, POINT screenPoint, ScrollOrientation orientation) {
  ScrollCovers* covers = scrollCoversOf(control);
  if (!covers) return kScrollNone;
  const HWND cover = coverField(*covers, orientation);
  if (!cover) return kScrollNone;
  RECT coverRect{};
  GetWindowRect(cover, &coverRect);
  // Turns the screen point into cover coordinates: with the cover at (300, 100), the point (308,
  // 150) becomes (8, 50), which falls in a thumb stored as {1, 40, 18, 80}. The arrows are tested
  // first, so they win where rectangles overlap.
  const POINT point{screenPoint.x - coverRect.left, screenPoint.y - coverRect.top};
  const ScrollParts& parts =
      orientation == ScrollOrientation::Vertical ? covers->verticalParts : covers->horizontalParts;
  if (PtInRect(&parts[0], point)) return kScrollFirstArrow;
  if (PtInRect(&parts[1], point)) return kScrollSecondArrow;
  if (PtInRect(&parts[2], point)) return kScrollThumb;
  return kScrollNone;
}

// Draws both bars immediately with no part lit, so a highlight left by the pointer is removed as
// well.
void repaintScrollCovers(HWND control) {
  ScrollCovers* covers = scrollCoversOf(control);
  if (!covers) return;
  if (covers->verticalCover && hasVerticalScroll(control)) paintVerticalScrollBar(control, 0);
  if (covers->horizontalCover && hasHorizontalScroll(control)) paintHorizontalScrollBar(control, 0);
}

LRESULT passOnFollowingScroll(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                              void (*scrolled)(HWND control), PassOn passOn) {
  // Must be read before the message is passed on, since the control may change its bars while
  // handling it.
  const ScrollState before = ScrollState::of(control);
  const LRESULT result = passOn ? passOn(control, message, wParam, lParam)
                                : callPreviousProc(control, message, wParam, lParam);
  const ScrollState after = ScrollState::of(control);
  // A bar that appears or vanishes counts as movement too. A changed range or page alone does not,
  // so appending a row below the view does not cause the whole control to be repainted.
  const bool moved = after.bars != before.bars || !samePosition(after.vertical, before.vertical) ||
                     !samePosition(after.horizontal, before.horizontal);
  if (moved && scrolled) scrolled(control);
  // Only the bars that changed: a row appended to a long list changes the vertical one alone.
  if (after.bars != before.bars || !sameBar(after.vertical, before.vertical))
    paintVerticalScrollBar(control, kScrollNone);
  if (after.bars != before.bars || !sameBar(after.horizontal, before.horizontal))
    paintHorizontalScrollBar(control, kScrollNone);
  return result;
}

LRESULT CALLBACK scrollCoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The last message the cover receives, so its kept images are released here; it still goes on to
  // the previous procedure.
  if (message == WM_NCDESTROY) forgetKeptImages(window);
  if (message == WM_PAINT) {
    const auto control = readPropAs<HWND>(window, prop::kCoveredControl);
    const ScrollCovers* covers = scrollCoversOf(control);
    if (covers) {
      // Opened even though the painters may return early without drawing: the paint must be
      // completed, or the system would go on sending WM_PAINT.
      const PaintScope paint(window);
      if (covers->verticalCover == window) paintVerticalScrollBar(control, 0, paint.dc());
      if (covers->horizontalCover == window) paintHorizontalScrollBar(control, 0, paint.dc());
      return 0;
    }
  }
  return callPreviousProc(window, message, wParam, lParam);
}

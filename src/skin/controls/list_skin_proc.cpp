// The procedure of list-type controls.
#include <windows.h>
#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/list_skin.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/kept_image.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

constexpr UINT kArrowKeyRepeat = 0x8002;  // sent by some platform lists while an arrow key scrolls

// The codes for left, up, right and down run from 0x25 to 0x28 without a gap, so one range test
// finds all four.
bool isArrowKey(WPARAM key) { return key >= VK_LEFT && key <= VK_DOWN; }

// Messages by which the program changes a list's rows (appending, deleting, scrolling a row into
// view): the list scrolls its pixels and redraws the system scroll bar on its own.
bool changesRows(UINT message) {
  // The second range runs from 0x1000 up to the header messages at 0x1200, so it takes in the tree
  // view messages at 0x1100 as well as the list view ones. Both ranges also hold plain queries;
  // one that leaves the scroll state alone costs a comparison but no repaint.
  return (message >= LB_ADDSTRING && message <= LB_MSGMAX) ||
         (message >= LVM_FIRST && message < HDM_FIRST);
}

// A scrolled list is repainted whole: the pixels the control scrolled carry the skin background
// along with the rows.
void repaintScrolled(HWND list) {
  // The record is looked up afresh because this runs as a callback that receives nothing but the
  // window.
  if (const auto ref = controlRef(list, &SkinWindowRecord::lists)) ref.record->dirty = true;
  if (skin.transparentBackgrounds) InvalidateRect(list, nullptr, TRUE);
}

LRESULT passOnFollowingScroll(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return passOnFollowingScroll(list, message, wParam, lParam, repaintScrolled);
}

// The hit-test code says which bar the pointer is on, and the point is in screen coordinates, as
// hitScrollPart expects. Without usePointer the bar is drawn with no part lit.
void paintCoverUnderPointer(HWND list, WPARAM hit, LPARAM lParam, bool usePointer) {
  const POINT point{loWord(lParam), hiWord(lParam)};
  if (hit == HTVSCROLL) {
    paintVerticalScrollBar(
        list, usePointer ? hitScrollPart(list, point, ScrollOrientation::Vertical) : 0);
  } else if (hit == HTHSCROLL) {
    paintHorizontalScrollBar(
        list, usePointer ? hitScrollPart(list, point, ScrollOrientation::Horizontal) : 0);
  }
}

void onMouseMove(const ControlRef<ListSkin>& ref, HWND list) {
  ListSkin& record = *ref.record;
  // hoverTracked is set when WM_MOUSEHOVER arrives, not here, so each move until then asks for
  // tracking again; WM_MOUSELEAVE clears it for the next visit.
  if (!record.hoverTracked) {
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, list, HOVER_DEFAULT};
    TrackMouseEvent(&track);
  }
  HotControl& hot = ref.owner->hot;
  hot.hoveredIndex = ref.index;
  // The hot control is shared by the owner window's controls, so index and kind are compared
  // together. The border is repainted on entering the list, not on further moves inside it.
  if (hot.hotIndex != hot.hoveredIndex || hot.hotKind != kHotList) {
    record.hovered = true;
    paintListBorder(list);
    hot.hotIndex = hot.hoveredIndex;
    hot.hotKind = kHotList;
  }
}

LRESULT eraseBackground(HWND list, HDC dc) {
  const ListKind kind = listKindOf(list);
  const bool ownerDrawn =
      kind == ListKind::ListBox &&
      (GetWindowLongPtrA(list, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  // Owner-drawn list boxes and drop-down lists keep their usual erasing; the parent's answer to
  // WM_CTLCOLORLISTBOX leaves owner-drawn boxes alone in the same way.
  if (ownerDrawn || kind == ListKind::DropList)
    return callPreviousProc(list, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SetBkMode(dc, TRANSPARENT);
  if (kind == ListKind::IpAddress || kind == ListKind::DateTime)
    return static_cast<LRESULT>(
        SetTextColor(dc, static_cast<COLORREF>(readProp(list, prop::kTextColour))));
  // Nonzero tells the system that the background is done, so it fills nothing over the skin.
  return 1;
}

}  // namespace

LRESULT CALLBACK listSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (swallowedWhileUndrawn(window, message)) return 0;
  const auto ref = controlRef(window, &SkinWindowRecord::lists);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  ListSkin& record = *ref.record;
  switch (message) {
    case WM_MOVE:
      if (skin.transparentBackgrounds) InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_SHOWWINDOW:
      placeScrollCovers(window);
      break;
    case WM_GETMINMAXINFO:
      placeScrollCovers(window);
      record.dirty = true;
      break;
    case WM_WINDOWPOSCHANGED: {
      record.dirty = true;
      // Placed after the control has laid itself out (and shown or hidden its bars).
      const LRESULT result = callPreviousProc(window, message, wParam, lParam);
      placeScrollCovers(window);
      return result;
    }
    case WM_MOUSEMOVE:
      onMouseMove(ref, window);
      break;
    case WM_MOUSEHOVER:
      record.hoverTracked = true;
      break;
    case WM_MOUSELEAVE:
      record.hoverTracked = false;
      record.hovered = false;
      ref.owner->hot.hotIndex = 0;
      paintListBorder(window);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      record.focused = message == WM_SETFOCUS;
      paintListBorder(window);
      break;
    case WM_SETTEXT:
      record.dirty = true;
      break;
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      return paintListControl(window, wParam, lParam);
    case WM_ERASEBKGND:
      if (!skin.transparentBackgrounds) break;
      return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
      DefWindowProcA(window, message, wParam, lParam);
      paintListBorder(window);
      repaintScrollCovers(window);
      return 0;
    case WM_NCMOUSEMOVE:
      paintCoverUnderPointer(window, wParam, lParam, true);
      break;
    case WM_NCLBUTTONDOWN: {
      paintCoverUnderPointer(window, wParam, lParam, false);
      // The system tracks the bar until the button is released, drawing it as it goes.
      const LRESULT result = passOnFollowingScroll(window, message, wParam, lParam);
      repaintScrollCovers(window);
      return result;
    }
    case WM_KEYDOWN:
      record.dirty = true;
      if (isArrowKey(wParam)) {
        record.arrowKeyHeld = true;
        repaintScrollCovers(window);
      }
      return passOnFollowingScroll(window, message, wParam, lParam);
    case WM_KEYUP:
      record.dirty = true;
      record.arrowKeyHeld = false;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
      record.dirty = true;
      if (skin.transparentBackgrounds) InvalidateRect(window, nullptr, TRUE);
      const LRESULT result = callPreviousProc(window, message, wParam, lParam);
      if (message != WM_HSCROLL) paintVerticalScrollBar(window, 0);
      if (message != WM_VSCROLL) paintHorizontalScrollBar(window, 0);
      return result;
    }
    case kArrowKeyRepeat:
      if (skin.transparentBackgrounds && record.arrowKeyHeld) {
        record.dirty = true;
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    default:
      if (isListInsertion(window, message))
        return passOnFollowingScroll(window, message, wParam, lParam, repaintScrolled,
                                     passOnInsertionUndrawn);
      if (changesRows(message)) return passOnFollowingScroll(window, message, wParam, lParam);
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

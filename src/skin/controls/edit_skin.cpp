/*
 * Subclasses edit boxes so that the system keeps handling text while the skin's frame, background
 * and scroll covers are painted around it. Messages that may move the text are passed on first and
 * the covers repainted afterwards, when the control has its new scroll position. Focus and
 * dragging are kept in the edit's record; the hot control is kept in the owner's record and shared
 * with the window's other controls.
 */
#include "skin/controls/edit_skin.h"

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

bool hasAnyScrollBar(HWND edit) { return hasVerticalScroll(edit) || hasHorizontalScroll(edit); }

// A single-line box has no scroll bar; the system redraws only the text it changes, so its
// transparent background must be redrawn whole under it.
void invalidateUnscrolled(HWND edit) {
  // TRUE asks for an erase, which arrives as WM_ERASEBKGND and paints the skin background again.
  if (skin.transparentBackgrounds && !hasAnyScrollBar(edit)) InvalidateRect(edit, nullptr, TRUE);
}

void invalidateIfTransparent(HWND edit) {
  if (skin.transparentBackgrounds) InvalidateRect(edit, nullptr, TRUE);
}

// The pointer moved over the edit: hover frame once per entry (the remembered parent tells edits
// of different containers apart, their indexes being the same kind's).
void onMouseMove(const ControlRef<EditSkin>& ref, HWND edit) {
  // A leave request is used up once WM_MOUSELEAVE is sent, so it is made again on each move.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, edit, 0};
  TrackMouseEvent(&track);
  HotControl& hot = ref.owner->hot;
  hot.hoveredIndex = ref.index;
  const HWND parent = GetParent(edit);
  // Index, kind and parent must all match for the frame to count as painted. A second move over
  // edit 3 matches and paints nothing; after a leave hotIndex is 0, which no record has, so the
  // next move paints again.
  if (!(hot.hotIndex == ref.index && hot.hotKind == kHotEdit && hot.lastEditParent == parent))
    paintEditFrame(edit, std::nullopt, true);
  hot.hotIndex = ref.index;
  hot.hotKind = kHotEdit;
  hot.lastEditParent = parent;
  // While the left button is held the selection can change and scroll the text with each move.
  if (ref.record->dragging) {
    invalidateUnscrolled(edit);
    repaintScrollCovers(edit);
  }
}

void repaintCoversWithPointer(HWND edit, LPARAM lParam) {
  const ScrollCovers* covers = scrollCoversOf(edit);
  if (!covers) return;
  // WM_NCMOUSEMOVE carries screen coordinates, and they are handed to hitScrollPart unconverted.
  const POINT point{loWord(lParam), hiWord(lParam)};
  if (covers->verticalCover)
    paintVerticalScrollBar(edit, hitScrollPart(edit, point, ScrollOrientation::Vertical));
  if (covers->horizontalCover)
    paintHorizontalScrollBar(edit, hitScrollPart(edit, point, ScrollOrientation::Horizontal));
}

// Messages that change the text or move through it: the box may grow, shrink or scroll its bars.
bool changesText(UINT message) {
  // The ranges are wide on purpose of simplicity: WM_CUT to WM_UNDO takes in copy, paste and
  // clear, and the EM_ range includes plain queries such as EM_GETSEL. True therefore means the
  // text may have changed, not that it has.
  return message == WM_CHAR || (message >= EM_GETSEL && message <= EM_GETIMESTATUS) ||
         (message >= WM_CUT && message <= WM_UNDO);
}

void invalidateScrolled(HWND edit) { invalidateIfTransparent(edit); }

// `after` sees the control as the message left it, and the control's own result is returned. The
// callbacks work from the window handle and not from the record, which the previous procedure
// might have moved.
LRESULT passOnThen(HWND window, UINT message, WPARAM wParam, LPARAM lParam, auto after) {
  const LRESULT result = callPreviousProc(window, message, wParam, lParam);
  after();
  return result;
}

}  // namespace

void skinEdit(int windowIndex, HWND edit) {
  const int index = setUpControl(
      windowIndex, edit, &SkinWindowRecord::edits, editSkinProc, [&](EditSkin& record) {
        const bool visible = hasVisibleStyle(edit);
        // Covers are made only for the scroll bars the edit has at this moment.
        if (hasVerticalScroll(edit))
          record.covers.verticalCover =
              createScrollCover(edit, visible, ScrollOrientation::Vertical, windowIndex);
        if (hasHorizontalScroll(edit))
          record.covers.horizontalCover =
              createScrollCover(edit, visible, ScrollOrientation::Horizontal, windowIndex);
      });
  // The index is 0 for an edit that is already registered, so a repeated call leaves its text
  // colour alone.
  if (index) writeProp(edit, prop::kTextColour, 0);
}

LRESULT CALLBACK editSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::edits);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  EditSkin& record = *ref.record;
  switch (message) {
    case WM_MOVE:
      invalidateIfTransparent(window);
      placeScrollCovers(window);
      break;
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
      placeScrollCovers(window);
      break;
    case WM_WINDOWPOSCHANGED:
      // Placed after the control has laid itself out for its new size.
      return passOnThen(window, message, wParam, lParam, [&] { placeScrollCovers(window); });
    case WM_MOUSEMOVE:
      onMouseMove(ref, window);
      break;
    case WM_MOUSELEAVE:
      ref.owner->hot.hotIndex = 0;
      paintEditFrame(window, record.focused, false);
      break;
    case WM_SETFOCUS:
      // Set before the frame is painted, because paintEditFrame takes the focus from the record
      // when it is given none.
      record.focused = true;
      // The system redraws a focused single-line box itself, without a paint message: the
      // focus frame is drawn here.
      return passOnThen(window, message, wParam, lParam, [&] { paintEditFrame(window); });
    case WM_KILLFOCUS:
      record.focused = false;
      if (hasClass(GetParent(window), "ComboBox")) {
        paintEditFrame(window);
      } else {
        InvalidateRect(window, nullptr, TRUE);
      }
      break;
    case WM_SETTEXT:
    case WM_MOUSEWHEEL:
      return passOnThen(window, message, wParam, lParam, [&] { repaintScrollCovers(window); });
    case WM_NCLBUTTONDOWN:
      // Pressing a scroll bar keeps the system in its own tracking loop until the button is
      // released, so the covers are painted both before and after that call.
      repaintScrollCovers(window);
      return passOnThen(window, message, wParam, lParam, [&] { repaintScrollCovers(window); });
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      paintEditFrame(window);
      break;
    case WM_ERASEBKGND:
      if (!skin.transparentBackgrounds) break;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      paintEditBackground(window, reinterpret_cast<HDC>(wParam));
      // A nonzero answer tells the system that the background is done; passing the message on
      // would let it be filled over the skin.
      return 1;
    case WM_NCPAINT: {
      // The standard border and scroll bars are drawn first, so that the skin's frame and covers
      // end up on top.
      const LRESULT result = DefWindowProcA(window, WM_NCPAINT, 0xFFFFFFFF, lParam);
      paintEditFrame(window);
      if (hasAnyScrollBar(window)) repaintScrollCovers(window);
      return result;
    }
    case WM_NCMOUSEMOVE:
      repaintCoversWithPointer(window, lParam);
      break;
    case WM_KEYDOWN:
      invalidateUnscrolled(window);
      return passOnThen(window, message, wParam, lParam, [&] { repaintScrollCovers(window); });
    case WM_HSCROLL:
    case WM_VSCROLL:
      invalidateIfTransparent(window);
      return passOnThen(window, message, wParam, lParam, [&] {
        if (message == WM_VSCROLL) {
          paintVerticalScrollBar(window, 0);
        } else {
          paintHorizontalScrollBar(window, 0);
        }
      });
    case WM_LBUTTONDOWN:
      record.dragging = true;
      invalidateUnscrolled(window);
      break;
    case WM_LBUTTONUP:
      record.dragging = false;
      break;
    default:
      if (changesText(message) && scrollCoversOf(window))
        return passOnFollowingScroll(window, message, wParam, lParam, invalidateScrolled);
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

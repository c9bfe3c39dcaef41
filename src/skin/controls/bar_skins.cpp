/*
 * Sets the skin up on the track bars, progress bars and up-downs among a window's children and
 * answers their messages. The set-up functions walk the children by class and have `setUpControl`
 * tie each control to a record in its owner and to a window procedure here. Each procedure looks
 * its record up again for every message; without one the message goes straight to the previous
 * procedure. Painting is answered by the skin, hover state is kept in the record and the owner's
 * hot data, and what is left reaches the previous procedure.
 */
#include "skin/controls/bar_skins.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/core/kept_image.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// The first match wins, so TBS_NOTICKS with TBS_BOTH gives 3. Ticks at the bottom or right are
// style value 0, which no test can find, hence the final 1; on a vertical bar TBS_TOP is the same
// bit as TBS_LEFT.
int tickPlacementOf(HWND trackBar) {
  if (styleHas(trackBar, TBS_NOTICKS)) return 3;
  if (styleHas(trackBar, TBS_TOP)) return 0;
  if (styleHas(trackBar, TBS_BOTH)) return 2;
  return 1;
}

}  // namespace

void skinTrackBars(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, TRACKBAR_CLASSA, [&](HWND trackBar) {
    setUpControl(windowIndex, trackBar, &SkinWindowRecord::trackBars, trackBarSkinProc,
                 [&](TrackBarSkin& record) {
                   // Orientation, ticks and selection range are read at set-up; `trackBarSkinProc`
                   // does not refresh them when the style changes later.
                   record.vertical = styleHas(trackBar, TBS_VERT);
                   record.tickPlacement = tickPlacementOf(trackBar);
                   record.selectionRange = styleHas(trackBar, TBS_ENABLESELRANGE);
                 });
  });
}

void skinProgressBars(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, PROGRESS_CLASSA, [&](HWND bar) {
    setUpControl(windowIndex, bar, &SkinWindowRecord::progressBars, progressSkinProc,
                 [&](ProgressSkin& record) { record.vertical = styleHas(bar, PBS_VERTICAL); });
  });
}

void skinUpDowns(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, UPDOWN_CLASSA, [&](HWND upDown) {
    setUpControl(windowIndex, upDown, &SkinWindowRecord::upDowns, upDownSkinProc,
                 [&](UpDownSkin& record) { record.horizontal = styleHas(upDown, UDS_HORZ); });
  });
}

namespace {

// BeginPaint, the painter and EndPaint: the window is validated, nothing is left to answer.
template <typename Paint>
LRESULT paintMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Paint paint) {
  {
    // The inner block ends the paint scope before the return. The painters draw into the window
    // DC, so the scope serves to validate the window; without it Windows would keep sending
    // WM_PAINT.
    const PaintScope scope(window);
    paint();
  }
  return 0;
}

int ownerIndexOf(HWND control) { return readIndexProp(control, prop::kOwnerIndex); }

// Track bars and progress bars are painted whole, frame included, on a move, a paint and a frame
// paint.
template <typename Paint>
bool answerBarPainting(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Paint paint,
                       LRESULT& answer) {
  if (answerSharedSkinMessage(window, message, wParam, answer)) return true;
  switch (message) {
    case WM_MOVE:
      paint();
      // False lets the previous procedure see the move too.
      return false;
    case WM_PAINT:
      answer = paintMessage(window, message, wParam, lParam, paint);
      return true;
    case WM_NCPAINT:
      paint();
      // Answered here, so the previous procedure draws no frame over the skin's.
      answer = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK trackBarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::trackBars);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  const int windowIndex = ownerIndexOf(window), index = ref.index;
  const auto paint = [=] { paintTrackBar(windowIndex, index); };
  LRESULT answer = 0;
  if (answerBarPainting(window, message, wParam, lParam, paint, answer)) return answer;
  handleCommonControlMessage(ref, window, message, kHotTrackBar, [&](bool hovered) {
    ref.record->hovered = hovered;
    paint();
  });
  return callPreviousProc(window, message, wParam, lParam);
}

LRESULT CALLBACK progressSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::progressBars);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  const int windowIndex = ownerIndexOf(window), index = ref.index;
  const auto paint = [=] { paintProgressBar(windowIndex, index); };
  LRESULT answer = 0;
  if (answerBarPainting(window, message, wParam, lParam, paint, answer)) return answer;
  // A progress bar asks for no hover notice.
  handleCommonControlMessage(ref, window, message, -1, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

LRESULT CALLBACK upDownSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::upDowns);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  const int windowIndex = ownerIndexOf(window), index = ref.index;
  UpDownSkin& record = *ref.record;
  LRESULT answer = 0;
  if (answerSharedSkinMessage(window, message, wParam, answer)) return answer;
  // The hover is the up-down's own, by halves (below); the common part sees the pointer leave.
  handleCommonControlMessage(ref, window, message, -1, [&](bool) {
    record.hovered = false;
    paintUpDown(windowIndex, index, false);
  });
  switch (message) {
    case WM_MOVE:
      paintUpDown(windowIndex, index);
      break;
    case WM_PAINT:
      paintUpDown(windowIndex, index);
      // DefWindowProcA validates the window, and going round the control's own procedure keeps it
      // from painting over the skin.
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCPAINT:
      return 1;
    case WM_MOUSEMOVE: {
      // A leave request is used up by one WM_MOUSELEAVE, so it is renewed on each move; without it
      // the hover would stay on after the pointer has gone.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
      TrackMouseEvent(&track);
      HotControl& hot = ref.owner->hot;
      hot.hoveredIndex = index;
      const POINT point{loWord(lParam), hiWord(lParam)};
      const int half = upDownHalfAt(windowIndex, index, point);
      // Repaints when the pointer arrives from another control or changes halves: from half 0 to
      // half 1 paints, a move within half 1 does not. The test needs the old hot values, so the
      // new ones are stored after it.
      if (!(hot.hotIndex == index && hot.hotKind == kHotUpDown && half == record.hotHalf)) {
        paintUpDown(windowIndex, index, true, point);
        record.hovered = true;
      }
      hot.hotIndex = index;
      hot.hotKind = kHotUpDown;
      record.hotHalf = half;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // Stored before the previous procedure runs, so a paint it causes already finds the press
      // and the click point.
      record.pressed = message == WM_LBUTTONDOWN;
      record.lastClickPoint = lParam;
      break;
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

/*
 * Draws header controls through paintHeader and tracks the column under the pointer and the
 * pressed one. Columns are counted from 1, with 0 for none. The mouse handlers change the record
 * before they repaint, then pass the message on so that clicks and divider dragging still work.
 */
#include "skin/controls/header_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/window_geometry.h"

namespace {

void onMouseMove(const ControlRef<HeaderSkin>& ref, HWND header, WPARAM keys, LPARAM point) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, header, 0};
  TrackMouseEvent(&track);
  HotControl& hot = ref.owner->hot;
  HeaderSkin& record = *ref.record;
  hot.hoveredIndex = ref.index;
  record.hovered = true;
  record.hotItem = headerItemAt(header, loWord(point));
  hot.hotKind = kHotHeader;
  // hotItem follows the pointer, while paintedHotItem is the column last painted hot. Moving from
  // column 2 to 3 paints once, and further moves inside 3 paint nothing. With the left button held
  // the hot band stays where it was.
  if (record.hotItem != record.paintedHotItem && record.hotItem >= 1 && !(keys & MK_LBUTTON)) {
    record.paintedHotItem = record.hotItem;
    paintHeader(header);
  } else if (record.hotItem == 0) {
    // On a divider: the hot band goes (painted only when one was showing).
    const bool wasPainted = record.paintedHotItem != 0;
    record.paintedHotItem = 0;
    record.hovered = false;
    if (wasPainted) paintHeader(header);
  }
  hot.hotIndex = hot.hoveredIndex;
}

}  // namespace

int headerItemAt(HWND header, int x) {
  const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 1; i <= count; ++i) {
    RECT rect{};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i - 1),
                 reinterpret_cast<LPARAM>(&rect));
    // A column from 0 to 100 answers for x from 5 to 95, and the next one, from 100 to 200, starts
    // at 105. A column narrower than 10 pixels is never found.
    if (rect.left + 5 <= x && x <= rect.right - 5) return i;
  }
  return 0;
}

LRESULT CALLBACK headerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::headers);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  HeaderSkin& record = *ref.record;
  if (LRESULT answer = 0; answerSharedSkinMessage(window, message, wParam, answer)) return answer;
  switch (message) {
    case WM_MOVE:
      paintHeader(window);
      break;
    case WM_PAINT: {
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      const PaintScope paint(window);
      paintHeader(window, paint.dc());
      return 0;
    }
    case WM_MOUSEMOVE:
      onMouseMove(ref, window, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
      record.pressed = true;
      // A press on a divider has hotItem 0 and marks no column as pressed.
      if (record.hotItem > 0) record.pressedItem = record.hotItem;
      break;
    case WM_LBUTTONUP:
      record.pressed = false;
      record.pressedItem = 0;
      break;
    case WM_MOUSELEAVE:
      ref.owner->hot.hotIndex = 0;
      record.paintedHotItem = 0;
      record.hotItem = 0;
      record.hovered = false;
      paintHeader(window);
      break;
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

/*
 * Handles the messages of a skinned message box once it is subclassed. Each message finds the
 * box's record through the index stored on the window; without a record it goes straight to the
 * previous procedure. The hit test decides which part of the box the non-client mouse messages
 * report, and those drive the hover picture and closing. A size change only marks the picture out
 * of date, and painting starts the fade once. WM_NCDESTROY stops the fade and takes the hook and
 * the skin off.
 */
#include "skin/frame/message_box_proc.h"

#include <memory>

#include "skin/controls/parent_protocol.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/paint_scope.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/message_box_fade.h"
#include "skin/frame/message_box_hook.h"
#include "skin/frame/message_box_paint.h"
#include "skin/frame/message_box_setup.h"

namespace {

// A record counts only when it names this very window, so an index that leads to another window's
// record gives null. The index is written in either case.
SkinWindowRecord* boxRecord(HWND box, int& index) {
  index = readIndexProp(box, prop::kIndex);
  SkinWindowRecord* record = skinRecordAt(index);
  return record && record->window == box ? record : nullptr;
}

// The close button's hover ends when the pointer leaves the window as well.
void trackNonClientLeave(HWND box) {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, box, 0};
  TrackMouseEvent(&track);
}

// Repaints only on a change, because moves over the frame arrive in a steady stream.
void setCloseHovered(SkinWindowRecord& record, int index, bool hovered) {
  if (record.closeHovered == hovered) return;
  record.closeHovered = hovered;
  paintMessageBoxCloseButton(index, hovered);
}

void onPaint(HWND box, int index) {
  {
    // The inner block ends the paint before the fade is made, so the box has its picture when the
    // fade-in begins.
    const PaintScope paint(box);
    paintMessageBox(box);
  }
  // Each box fades in on its own first paint, whatever other box is open.
  SkinWindowRecord* record = skinRecordAt(index);
  if (record && !record->fade) record->fade = std::make_shared<MessageBoxFade>(box);
}

void onDestroyed(HWND box, SkinWindowRecord& record) {
  // The fade stops before the handle goes: no later alpha change can reach it.
  if (record.fade) record.fade->stop();
  record.fade.reset();
  removeMessageBoxHook(box);
  unskinFrame(box);
}

bool isSkinnedStatic(const SkinWindowRecord& record, HWND control) {
  return findRecord(record.statics, control) != 0;
}

}  // namespace

// Example with unscaled sizes: for a box at (100, 100), 300 wide, stripX is 264, so the close
// button answers for x 365 to 394 and y 104 to 120. Other points down to y 125 are caption, and
// from 126 on client. No sizing code is returned, so dragging an edge cannot resize the box.
LRESULT messageBoxHitTest(HWND box, POINT point) {
  RECT r{};
  GetWindowRect(box, &r);
  int index = 0;
  const SkinWindowRecord* record = boxRecord(box, index);
  // Without a record this gives the same position that layoutMessageBoxClose would store.
  const int stripX = record ? record->stripX : rectWidth(r) - scaled(kMessageBoxCloseWidth);
  if (point.x > r.left + stripX && point.x < r.right - scaled(5) && point.y > r.top + scaled(3) &&
      point.y <= r.top + scaled(20))
    return HTCLOSE;
  if (point.y > r.top + scaled(kMessageBoxCaptionHeight)) return HTCLIENT;
  return HTCAPTION;
}

LRESULT CALLBACK messageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = 0;
  SkinWindowRecord* record = boxRecord(window, index);
  if (!record) return callPreviousProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: {
      RECT rect{};
      GetWindowRect(window, &rect);
      setMessageBoxRegion(window, rectWidth(rect), rectHeight(rect));
      layoutMessageBoxClose(index);
      record->needsRender = true;
      break;
    }
    case WM_ACTIVATE:
      // onDestroyed removes the hook too, which covers a box that closes without being activated.
      removeMessageBoxHook(window);
      break;
    case WM_PAINT:
      onPaint(window, index);  // validates the box
      return 0;
    case WM_DRAWITEM: {
      LRESULT unused = 0;
      answerParentMessage(window, message, wParam, lParam, unused);
      break;
    }
    case WM_CTLCOLORSTATIC:
      // A static the skin paints: whatever the system still draws for it (a blank text, an
      // empty icon) goes onto the skin background it was given, without a fill of its own.
      if (isSkinnedStatic(*record, reinterpret_cast<HWND>(lParam))) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(
            dc, static_cast<COLORREF>(readProp(reinterpret_cast<HWND>(lParam), prop::kTextColour)));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      break;
    case WM_NCDESTROY:
      onDestroyed(window, *record);
      break;
    case WM_NCHITTEST:
      return messageBoxHitTest(window, POINT{loWord(lParam), hiWord(lParam)});
    case WM_NCPAINT:
      // The system's standard frame would cover the caption painted in WM_PAINT.
      return 0;
    case WM_NCACTIVATE:
      // TRUE lets the activation change go ahead without the default redraw of the caption.
      return 1;
    case WM_NCMOUSEMOVE:
      if (wParam == HTCLOSE) {
        // A leave request is used up once it fires, so moves over the button ask again.
        trackNonClientLeave(window);
        setCloseHovered(*record, index, true);
        return 0;
      }
      setCloseHovered(*record, index, false);
      break;
    case WM_NCMOUSELEAVE:
      setCloseHovered(*record, index, false);
      break;
    case WM_NCLBUTTONDOWN:
      // Passed on, the press would start the system's own tracking of the button, and the release
      // would not reach WM_NCLBUTTONUP below.
      if (wParam == HTCLOSE) return 0;
      if (wParam == HTCAPTION) {
        GetWindowRect(window, &record->dragStartRect);
        record->captionDragging = true;
      }
      break;
    case WM_NCLBUTTONUP:
      record->captionDragging = false;
      if (wParam == HTCLOSE) {
        // The send returns only after the close has been handled, so the record is not touched
        // after it.
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CHANGEUISTATE:
      if (LOWORD(wParam) == UIS_INITIALIZE) return 0;
      break;
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

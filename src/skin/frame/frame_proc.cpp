#include "skin/frame/frame_proc.h"

#include "skin/controls/parent_protocol.h"
#include "skin/core/backgrounds.h"
#include "skin/core/child_windows.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/docked_layout.h"
#include "skin/core/fresh_backgrounds.h"
#include "skin/core/paint_scope.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/frame_effects.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_mouse.h"
#include "skin/frame/frame_render.h"
#include "skin/frame/work_area.h"

namespace {

// The record of the window itself, or null when its index is out of range (or names another
// window, as after a renumbering it has not seen).
SkinWindowRecord* frameRecord(HWND window, int index) {
  SkinWindowRecord* record = skinRecordAt(index);
  return record && record->window == window ? record : nullptr;
}

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return callPreviousProc(window, message, wParam, lParam);
}

void onSize(SkinWindowRecord& record, int index) {
  if (record.minimized) return;
  markControlsForFreshBackground(record);
  record.hoveredButton = 0;
  // The render done when the window was first shown already holds the first size.
  if (skin.firstSizePending) {
    record.needsRender = false;
    skin.firstSizePending = false;
  } else {
    record.needsRender = true;
  }
  resizeDockedWindows(index);
}

void onPaint(HWND window, int index) {
  {
    const ChildWindowsPass pass;
    PaintScope paint(window);
    SkinWindowRecord* record = frameRecord(window, index);
    if (!record) return;
    if (record->minimized) {
      record->needsRender = false;
    } else if (record->needsRender) {
      renderFrame(index, nullptr, true);
      record = frameRecord(window, index);
      if (!record) return;
      if (record->listViewsPending) {
        record->listViewsPending = false;
        invalidateListViews(window);
      }
      record->erasedFromCopy = false;
      record->showPaintPending = false;
    } else {
      blitBackBuffer(index, paint.dc());
      invalidateTransparentChildren(window);
      record->needsRender = false;
    }
  }
}

// The controls are painted right after the frame: a repaint asked from another process would
// otherwise send each of them its WM_PAINT from there, one round trip between processes apiece.
void paintControlsNow(HWND window) {
  thread_local bool painting = false;
  if (painting) return;
  painting = true;
  const ChildWindowsPass pass;
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  painting = false;
}

void onEraseBackground(SkinWindowRecord& record, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  // While a render is pending, the previous picture is shown once instead of a blank flash.
  if (record.needsRender && !record.sizing && record.presentDc && !record.showPaintPending &&
      !record.erasedFromCopy) {
    paintFromPresentCopy(record.window, false);
    record.erasedFromCopy = true;
  }
}

void onShowWindow(HWND window, int index, bool shown) {
  SkinWindowRecord* record = frameRecord(window, index);
  if (shown && !record->hiddenOnce) {
    {
      PaintScope paint(window);
      renderFrame(index, nullptr, true);
    }
    record = frameRecord(window, index);
    if (!record) return;
    record->showPaintPending = true;
    record->needsRender = false;
  } else {
    record->hiddenOnce = true;
    record->showPaintPending = false;
  }
}

void onMinMaxInfo(const SkinWindowRecord& record, MINMAXINFO* info) {
  if (!info) return;
  const SIZE largest =
      record.maximized ? workAreaSize(true) : SIZE{record.maxTrackWidth, record.maxTrackHeight};
  info->ptMinTrackSize = {record.minTrackWidth, record.minTrackHeight};
  info->ptMaxTrackSize = {largest.cx, largest.cy};
}

// Moved to a screen of another scale: the frame's sizes follow at once; the window's procedure
// then takes the suggested rectangle, and the next paint renders everything at the new scale.
void onDpiChanged(SkinWindowRecord& record, int index, int dpi) {
  setSkinDpi(dpi);
  // Pictures kept at the old scale's sizes would never be shown again.
  forgetPicturesAtSize();
  scaleFrameMetrics(record);
  layoutCaptionButtons(index);
  record.hoveredButton = 0;
  record.keptTitle = KeptImage{};
  record.needsRender = true;
  markControlsForFreshBackground(record);
}

void onPositionChanged(HWND window, int index) {
  SkinWindowRecord* record = frameRecord(window, index);
  RECT client{};
  GetClientRect(window, &client);
  // A window maximized over the whole screen is brought back to the work area.
  if (record->hasMaximizeButton && client.right == GetSystemMetrics(SM_CXSCREEN) &&
      client.bottom == GetSystemMetrics(SM_CYSCREEN)) {
    const SIZE area = workAreaSize(false);
    record->maximized = true;
    RECT place{};
    GetWindowRect(window, &place);
    // Setting the size it already has would only come back here.
    if (rectWidth(place) != area.cx || rectHeight(place) != area.cy || place.left || place.top)
      SetWindowPos(window, nullptr, 0, 0, area.cx, area.cy,
                   SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  }
  layoutCaptionButtons(index);
}

void onSystemCommand(SkinWindowRecord& record, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
      record.maximized = true;
      record.needsRender = true;
      break;
    case SC_RESTORE:
      record.needsRender = true;
      record.minimized = false;
      break;
    case SC_MINIMIZE:
      record.needsRender = true;
      record.minimized = true;
      break;
    default:
      break;
  }
}

void onCloseRequested(SkinWindowRecord& record) {
  // A close request that arrives while the window is going plays no effect on it.
  if (record.destroying) return;
  if (record.closeEffect == kCloseEffectPulse)
    closeEffectPulse(record.window);
  else if (record.closeEffect == kCloseEffectShrink)
    closeEffectShrink(record.window);
}

void stopHoverTimer(SkinWindowRecord& record) {
  KillTimer(record.window, hoverTimerId(record.window));
  record.hoverTimerOn = false;
}

}  // namespace

void resizeDockedWindows(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  RECT client{};
  GetClientRect(record->window, &client);
  layOutDockedWindows(record->dockedWindows, client.right, client.bottom, 4);
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = readIndexProp(window, prop::kIndex);
  SkinWindowRecord* record = frameRecord(window, index);
  if (!record) return passOn(window, message, wParam, lParam);

  switch (message) {
    case WM_SIZE:
      onSize(*record, index);
      break;
    case WM_ACTIVATE:
      record->active = LOWORD(wParam) != WA_INACTIVE;
      break;
    case WM_SETTEXT:
      if (record->showTitle && record->skinnedCaption && lParam)
        paintTitle(index, nullptr, false, reinterpret_cast<const char*>(lParam));
      break;
    case WM_PAINT:
      // A render still to do is done whatever the update region.
      if (!record->needsRender && alreadyPainted(window, wParam))
        return answerAlreadyPainted(window);
      onPaint(window, index);  // validates the window
      paintControlsNow(window);
      return 0;
    case WM_CLOSE:
      onCloseRequested(*record);
      break;
    case WM_QUERYOPEN:
      record->minimized = false;
      record->listViewsPending = true;
      break;
    case WM_ERASEBKGND:
      onEraseBackground(*record, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_SHOWWINDOW:
      onShowWindow(window, index, wParam != 0);
      break;
    case WM_ACTIVATEAPP:
      record->active = wParam != 0;
      if (!wParam) trimWorkingSet();
      break;
    case WM_GETMINMAXINFO:
      onMinMaxInfo(*record, reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case WM_DPICHANGED:
      onDpiChanged(*record, index, HIWORD(wParam));
      break;
    case WM_WINDOWPOSCHANGED:
      onPositionChanged(window, index);
      break;
    case WM_DRAWITEM:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      LRESULT answer = 0;
      if (answerParentMessage(window, message, wParam, lParam, answer)) return answer;
      break;
    }
    case WM_COMMAND:
      if (skin.skinChildControls && skin.transparentBackgrounds) {
        LRESULT answer = 0;
        answerParentMessage(window, message, wParam, lParam, answer);
      }
      break;
    case WM_DESTROY:
      // From here on no effect and no hover tick touches the window.
      record->destroying = true;
      stopHoverTimer(*record);
      break;
    case WM_NCDESTROY:
      unskinFrame(window);
      KillTimer(window, hoverTimerId(window));
      break;
    case WM_SYSCOMMAND:
      onSystemCommand(*record, wParam);
      break;
    case WM_TIMER:
      if (wParam == hoverTimerId(window) && !record->destroying) onHoverTick(index);
      break;
    case WM_MOUSEMOVE:
      onFrameMouseMove(index, lParam);
      break;
    case WM_LBUTTONDOWN:
      onFramePress(index, lParam);
      break;
    case WM_LBUTTONUP:
      onFrameRelease(index);
      break;
    case WM_LBUTTONDBLCLK:
      onFrameDoubleClick(index, lParam);
      break;
    case WM_SIZING:
      record->sizing = true;
      break;
    case WM_MOVING:
      record->moving = true;
      break;
    case WM_EXITSIZEMOVE:
      record->moving = false;
      record->sizing = false;
      break;
    case WM_MOUSEHOVER:
      record->mouseTracked = true;
      break;
    case WM_MOUSELEAVE:
      onFrameMouseLeave(index);
      break;
    default:
      break;
  }
  // A handler above may have closed the window.
  if (!IsWindow(window)) return 0;
  return passOn(window, message, wParam, lParam);
}

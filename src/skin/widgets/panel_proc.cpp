// The panel's window procedure: painting from the back buffer, hover notices, and the end of the
// panel with its host.
#include "skin/core/backgrounds.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/window_props.h"
#include "skin/widgets/panel_record.h"

namespace {

void onPaint(PanelRecord& panel) {
  bool fullPaint = false;
  {
    const PaintScope paint(panel.host);
    fullPaint = panel.needsFullPaint || panel.backgroundChanged || !panel.backBuffer;
    if (fullPaint) {
      paintPanel(panel, paint.dc());
      panel.needsFullPaint = panel.backgroundChanged = false;
    } else {
      if (const HDC target = clipPresentedChildren(panel.host, paint.dc())) {
        BitBlt(target, 0, 0, panel.clientWidth, panel.clientHeight, panel.backBuffer.get(), 0, 0,
               SRCCOPY);
      }
      presentControl(panel.host, panel.backBuffer.get());
    }
  }
  if (fullPaint) invalidateTransparentChildren(panel.host);
}

void callHandler(PanelHandler handler, HWND host) {
  if (handler) handler(host);
}

}  // namespace

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PanelRecord* panel = panelRecordOf(window);
  if (!panel) return callPreviousProc(window, message, wParam, lParam, prop::kWidgetPreviousProc);
  const WNDPROC oldProc = panel->oldProc;
  if (LRESULT answer = 0; answerSharedSkinMessage(window, message, wParam, answer)) return answer;
  switch (message) {
    case WM_MOVE: {
      // Straight to the host's own procedure: a container skin under the panel has nothing to
      // do for a move.
      // (A container skin laid over the panel later names the panel here: never call it again.)
      const auto hostProc = readPropAs<WNDPROC>(window, prop::kPreviousProc);
      const LRESULT result = hostProc && hostProc != panelProc
                                 ? CallWindowProcA(hostProc, window, message, wParam, lParam)
                                 : 0;
      if ((panel = panelRecordOf(window))) {
        panel->needsFullPaint = true;
        InvalidateRect(window, nullptr, FALSE);
      }
      return result;
    }
    case WM_SIZE:
      panel->needsFullPaint = true;
      break;
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      onPaint(*panel);  // validates the host
      return 0;
    case WM_NCDESTROY:
      detachPanel(window);
      break;
    case WM_MOUSEMOVE:
      if (!panel->hovering) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, window, 1};
        TrackMouseEvent(&track);
      }
      break;
    case WM_LBUTTONDOWN:
      panel->buttonDown = true;
      break;
    case WM_LBUTTONUP:
      panel->buttonDown = false;
      break;
    case WM_MOUSEHOVER:
      panel->hovering = true;
      callHandler(panel->enterHandler, window);
      break;
    case WM_MOUSELEAVE:
      panel->buttonDown = false;
      panel->hovering = false;
      callHandler(panel->leaveHandler, window);
      break;
    default:
      break;
  }
  return oldProc ? CallWindowProcA(oldProc, window, message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

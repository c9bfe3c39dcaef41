// The bar's window procedure: painting, hover tracking with fades, press and click, and the end
// of the bar with its host.
#include "skin/core/backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/widgets/button_bar_record.h"

namespace {

UINT_PTR fadeTimerId(HWND host) { return reinterpret_cast<UINT_PTR>(host); }

// The first button strictly right of its left edge and within its top and bottom edges; 0 when
// none, or when that button is disabled. A zero-size button is never hit.
int hitTest(ButtonBarRecord& bar, LPARAM point) {
  constexpr double kTolerance = 1e-7;
  const double x = loWord(point), y = hiWord(point);
  for (int i = 1; i <= bar.count(); ++i) {
    const RectF& r = bar.rect(i);
    if (x > r.X + kTolerance && x < r.X + r.Width - kTolerance && y >= r.Y - kTolerance &&
        y <= r.Y + r.Height + kTolerance)
      return bar.button(i).disabled ? 0 : i;
  }
  return 0;
}

int splitHit(ButtonBarRecord& bar, LPARAM point) {
  const double x = loWord(point), y = hiWord(point);
  for (int i = 1; i <= bar.count(); ++i) {
    const RectF& r = bar.rect(i);
    if (bar.button(i).splitPartWidth > 0 && x > r.X + bar.button(i).splitOffset &&
        x < r.X + r.Width && y > r.Y && y <= r.Y + r.Height)
      return i;
  }
  return 0;
}

// Every fade that starts has the timer run it, also when the pointer left before the system
// reported it hovering: a fade left pending would play out on a later, unrelated hover.
void runFades(ButtonBarRecord& bar) {
  SetTimer(bar.host, fadeTimerId(bar.host), kFadeTimerMs, nullptr);
}

void startFadeIn(ButtonBarRecord& bar, int index) {
  bar.fadeIn = {index, 0};
  runFades(bar);
}

void startFadeOut(ButtonBarRecord& bar) {
  bar.fadeIn = {};
  // A fade-out still running is cut short: its button shows its normal state at once.
  if (bar.fadeOut.button > 0 && bar.fadeOut.step < kFadeSteps)
    repaintBarButton(bar, bar.fadeOut.button, {});
  bar.fadeOut = {bar.hot, 0};
  runFades(bar);
}

void trackHover(ButtonBarRecord& bar) {
  if (bar.hovering) return;
  TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, bar.host, 1};
  TrackMouseEvent(&track);
}

void onMouseMove(ButtonBarRecord& bar, LPARAM point) {
  bar.underPointer = hitTest(bar, point);
  if (bar.underPointer > 0 && bar.underPointer != bar.hot) {
    if (bar.hot > 0) startFadeOut(bar);
    bar.hot = bar.underPointer;
    startFadeIn(bar, bar.underPointer);
  } else if (bar.underPointer == 0 && bar.hot > 0) {
    startFadeOut(bar);
    bar.hot = 0;
  }
  trackHover(bar);
}

void onFadeTick(ButtonBarRecord& bar) {
  if (bar.fadeIn.button > 0 && bar.fadeIn.step < kFadeSteps) {
    ++bar.fadeIn.step;
    repaintBarButton(bar, bar.fadeIn.button, {.hover = true, .alpha = bar.fadeIn.step * 20});
  }
  if (bar.fadeOut.button > 0 && bar.fadeOut.step < kFadeSteps) {
    ++bar.fadeOut.step;
    repaintBarButton(bar, bar.fadeOut.button, {.alpha = kHoverAlpha - bar.fadeOut.step * 20});
  }
  // Off the bar with no fade left to run, the timer stops (also when none ever started: a
  // pointer that crossed only the gaps must not leave it ticking).
  const bool fadeOutDone = bar.fadeOut.button == 0 || bar.fadeOut.step >= kFadeSteps;
  const bool fadeInDone = bar.fadeIn.button == 0 || bar.fadeIn.step >= kFadeSteps;
  if (!bar.hovering && fadeOutDone && fadeInDone) {
    bar.fadeIn = bar.fadeOut = {};
    KillTimer(bar.host, fadeTimerId(bar.host));
  }
}

void onMouseLeave(ButtonBarRecord& bar) {
  bar.hovering = false;
  bar.fadeIn = {};
  bar.underPointer = 0;
  if (bar.hot > 0) startFadeOut(bar);
  bar.hot = 0;
}

void onButtonDown(ButtonBarRecord& bar, LPARAM point) {
  SetCapture(bar.host);
  bar.fadeIn = {};
  bar.underPointer = hitTest(bar, point);
  if (bar.underPointer > 0) repaintBarButton(bar, bar.underPointer, {.pressed = true});
  bar.buttonDown = true;
}

void onClick(HWND host, LPARAM point) {
  ButtonBarRecord* bar = barRecordOf(host);
  const int t = hitTest(*bar, point);
  const int split = t >= 1 && bar->button(t).hasSplit ? splitHit(*bar, point) : 0;
  if (t == 0 || bar->button(t).disabled) return;
  bool wasChecked = false;
  const int selected = bar->selected;
  if (bar->exclusive) {
    wasChecked = bar->button(t).checked;
    bar->lastClicked = t;
    if (split == 0) {
      for (BarButton& button : bar->buttons) button.checked = false;
      bar->button(t).checked = true;
      if (t != selected && bar->valid(selected)) {
        repaintBarButton(*bar, selected, {});
        if (const HWND page = bar->button(selected).pageWindow) ShowWindow(page, SW_HIDE);
      }
    }
  } else if (bar->button(t).toggle && split == 0) {
    bar->button(t).checked = !bar->button(t).checked;
  }
  if (split == 0) {
    bar->hot = t;
    if (bar->exclusive || (bar->button(t).toggle && bar->button(t).checked)) {
      repaintBarButton(*bar, t, {.hover = true, .alpha = kHoverAlpha});
    } else {
      startFadeIn(*bar, t);
    }
    if (bar->exclusive && t != selected) {
      if (const HWND page = bar->button(t).pageWindow) ShowWindow(page, SW_SHOWNA);
    }
  }
  const BarClickHandler handler = split == 0 ? bar->clickHandler : bar->splitClickHandler;
  const bool call = split > 0 || !bar->exclusive || (t != selected && !wasChecked);
  // Selected before the handler runs: a handler that pumps messages may see a second click, and
  // that one must find this button selected already.
  if (split == 0) bar->selected = t;
  if (handler && call) handler(split > 0 ? split : t);
}

void paintBar(ButtonBarRecord& bar) {
  const PaintScope paint(bar.host);
  if (bar.needsFullRedraw || !bar.backBuffer) {
    fullRedrawBar(bar, paint.dc());
  } else {
    RECT client{};
    GetClientRect(bar.host, &client);
    const WindowDc windowDc(bar.host);
    BitBlt(windowDc.get(), 0, 0, client.right, client.bottom, bar.backBuffer.get(), 0, 0, SRCCOPY);
    presentControl(bar.host, bar.backBuffer.get());
  }
}

}  // namespace

LRESULT CALLBACK buttonBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonBarRecord* bar = barRecordOf(window);
  if (!bar) return callPreviousProc(window, message, wParam, lParam);
  const WNDPROC oldProc = bar->oldProc;
  if (LRESULT answer = 0; answerSharedSkinMessage(window, message, wParam, answer)) return answer;
  switch (message) {
    case WM_MOVE:
      bar->needsFullRedraw = true;
      InvalidateRect(window, nullptr, FALSE);
      placePageWindows(*bar);
      break;
    case WM_SIZE:
      bar->needsFullRedraw = true;
      break;
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      paintBar(*bar);  // validates the host
      return 0;
    case WM_NCDESTROY:
      KillTimer(window, fadeTimerId(window));
      detachButtonBar(window);
      break;
    case WM_TIMER:
      if (wParam == fadeTimerId(window)) onFadeTick(*bar);
      break;
    case WM_MOUSEMOVE:
      onMouseMove(*bar, lParam);
      break;
    case WM_MOUSEHOVER:
      bar->hovering = true;
      runFades(*bar);
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(*bar);
      break;
    case WM_LBUTTONDOWN:
      onButtonDown(*bar, lParam);
      break;
    case WM_LBUTTONUP: {
      ReleaseCapture();
      // Capture changes may have run code of the program: look the bar up again.
      bar = barRecordOf(window);
      if (bar && bar->buttonDown) {
        bar->buttonDown = false;
        onClick(window, lParam);
      }
      break;
    }
    default:
      break;
  }
  return oldProc ? CallWindowProcA(oldProc, window, message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

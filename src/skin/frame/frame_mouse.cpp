/*
 * Turns mouse messages into button fades, button commands, drags and resizes. A move notes the
 * button under the mouse and sets up at most one fade-in and one fade-out, which onHoverTick then
 * advances and paints until nothing is left to fade. A press may hand over to the system's move or
 * size loop, and a release acts on the button kept in skin.hoveredCaptionButton. The fade state
 * lives in the window's record, so it lasts from one message to the next.
 */
#include "skin/frame/frame_mouse.h"

#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_render.h"

namespace {

SIZE clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

// A fade that has not run to its end is finished at once: the button is drawn normally.
void paintNormal(int windowIndex, int b) { paintCaptionButton(windowIndex, b); }

void sendCommand(HWND window, WPARAM command) { SendMessageA(window, WM_SYSCOMMAND, command, 0); }

// The system's own move loop runs inside this call, so it returns after the drag has ended.
void dragByCaption(HWND window) { SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0); }

}  // namespace

void onFrameMouseMove(int windowIndex, LPARAM point) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  const SIZE size = clientSize(record->window);
  if (!record->mouseTracked) {
    // The hover time of 1 ms brings WM_MOUSEHOVER almost at once; frameProc sets mouseTracked
    // there, and until then each move asks again.
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, record->window, 1};
    TrackMouseEvent(&track);
  }
  if (!record->skinnedCaption) return;
  if (inButtonStrip(windowIndex, point)) {
    if (!record->hoverTimerOn) {
      // If the timer of an earlier fade still runs, the same id replaces it rather than adding a
      // second.
      SetTimer(record->window, hoverTimerId(record->window), kHoverTickMs, nullptr);
      record->hoverTimerOn = true;
    }
  } else {
    // The timer runs on until a tick sees the last fade-out finished.
    record->hoverTimerOn = false;
  }
  const int hovered = hitCaptionButton(windowIndex, loWord(point), hiWord(point));
  skin.hoveredCaptionButton = hovered;
  // The old button must be compared before it is overwritten below. Going from button 1 to 2 gives
  // fadeOut {1, 0} and fadeIn {2, 0}. There is a single fade-out slot, so an unfinished one is
  // painted normal before the slot is reused.
  if (record->hoveredButton >= 1 && record->hoveredButton != hovered) {
    if (record->fadeOut.step < kFadeSteps) paintNormal(windowIndex, record->fadeOut.button);
    record->fadeOut = {record->hoveredButton, 0};
  }
  if (hovered >= 1 && hovered != record->hoveredButton) record->fadeIn = {hovered, 0};
  record->hoveredButton = hovered;
  if (!record->maximized) setSizingCursor(windowIndex, point, size.cx, size.cy);
}

void onHoverTick(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  if (record->fadeIn.button >= 1 && record->fadeIn.step < kFadeSteps) {
    ++record->fadeIn.step;
    // Alpha climbs from 30 to 240 in eight ticks; the fade-out below goes from 210 to 0, which is
    // the normal look.
    paintCaptionButton(windowIndex, record->fadeIn.button,
                       {.alpha = kFadeAlphaStep * record->fadeIn.step});
  }
  if (record->fadeOut.button >= 1 && record->fadeOut.step < kFadeSteps) {
    ++record->fadeOut.step;
    paintCaptionButton(windowIndex, record->fadeOut.button,
                       {.alpha = kFadeAlphaStep * (kFadeSteps - record->fadeOut.step)});
  }
  if (record->mouseTracked && record->hoverTimerOn) return;
  // Once the mouse is off the strip, the timer ends when the fade-out is complete or when there
  // was none; without the second case it would go on ticking.
  if (record->fadeOut.step >= kFadeSteps || record->fadeOut.button == 0) {
    record->hoverTimerOn = false;
    KillTimer(record->window, hoverTimerId(record->window));
    record->hoveredButton = 0;
    record->fadeIn = {};
    record->fadeOut = {};
  }
}

void onFrameMouseLeave(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  // Windows drops the tracking once it has sent the leave message, so the next move must ask anew.
  record->mouseTracked = false;
  if (record->hoveredButton <= 0 || !record->skinnedCaption) return;
  if (record->fadeOut.step < kFadeSteps && record->fadeIn.step < kFadeSteps) {
    paintNormal(windowIndex, record->fadeOut.button);
    record->fadeIn = {};
  }
  record->fadeOut = {record->hoveredButton, 0};
  record->hoveredButton = 0;
}

void onFramePress(int windowIndex, LPARAM point) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  const HWND window = record->window;
  const SIZE size = clientSize(window);
  // A running fade-in would paint over the pressed look at the next tick.
  record->fadeIn.button = 0;
  if (!record->skinnedCaption) return;
  if (!record->maximized && !record->minimized) {
    startDragOrSize(windowIndex, point, size.cx, size.cy);
    // The move or size loop may have changed anything, the window's life included.
    record = skinRecordAt(windowIndex);
    if (!record || record->window != window) return;
  }
  skin.hoveredCaptionButton = hitCaptionButton(windowIndex, loWord(point), hiWord(point));
  if (skin.hoveredCaptionButton >= 1)
    paintCaptionButton(windowIndex, skin.hoveredCaptionButton, {.pressed = true});
}

void onFrameRelease(int windowIndex) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->skinnedCaption) return;
  // A move off the button before the release sets this to 0, which cancels the click.
  const int b = skin.hoveredCaptionButton;
  if (b >= 1 && b <= record->buttonCount) captionButtonAction(windowIndex, b);
}

void onFrameDoubleClick(int windowIndex, LPARAM point) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || hiWord(point) > record->captionHeight || !record->sizable) return;
  int b = 0;
  for (const CaptionButton& button : record->captionButtons) {
    ++b;
    if (button.kind == kCaptionMaximize) {
      captionButtonAction(windowIndex, b);
      return;
    }
  }
}

void startDragOrSize(int windowIndex, LPARAM point, int width, int height) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->skinnedCaption) return;
  const int x = loWord(point), y = hiWord(point), border = skin.borderWidth;
  // The strip belongs to the buttons, but its topmost rows are left for sizing by the upper
  // border.
  if (record->stripX <= x && x <= record->stripX + record->stripWidth && 3 <= y &&
      y <= record->stripHeight)
    return;
  const bool inCaption = y <= record->captionHeight;
  // Within the caption band, away from the side borders, a press always drags.
  if (inCaption && y >= 4 && x >= 4 && x < width - border) {
    dragByCaption(record->window);
    return;
  }
  if (!record->sizable) return;
  const SizingZone zone = sizingZoneAt(x, y, width, height, border);
  if (zone.command) {
    SetCursor(LoadCursorA(nullptr, zone.cursor));
    // Set before the command, whose size loop runs inside the call; the record isn't touched
    // afterwards, as the window may be gone.
    record->needsRender = true;
    sendCommand(record->window, zone.command);
  } else if (inCaption) {
    dragByCaption(record->window);
  }
}

void setSizingCursor(int windowIndex, LPARAM point, int width, int height) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->sizable) return;
  const SizingZone zone =
      sizingZoneAt(loWord(point), hiWord(point), width, height, skin.borderWidth);
  if (zone.command) SetCursor(LoadCursorA(nullptr, zone.cursor));
}

void captionButtonAction(int windowIndex, int b) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || b < 1 || b > static_cast<int>(record->captionButtons.size())) return;
  const HWND window = record->window;
  switch (record->captionButtons[static_cast<std::size_t>(b) - 1].kind) {
    case kCaptionClose:
      sendCommand(window, SC_CLOSE);
      break;
    case kCaptionMaximize:
      record->needsRender = true;
      record->minimized = false;
      // The flag changes before the command because WM_GETMINMAXINFO, sent while it runs, picks
      // its limits by it.
      record->maximized = !record->maximized;
      sendCommand(window, record->maximized ? SC_MAXIMIZE : SC_RESTORE);
      break;
    case kCaptionMinimize:
      record->minimized = true;
      sendCommand(window, SC_MINIMIZE);
      break;
    default:
      break;
  }
}

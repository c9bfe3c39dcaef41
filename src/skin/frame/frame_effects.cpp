/*
 * Plays a window's closing animation from a still picture: playCloseEffect copies the client area
 * once, then stretches that copy to each step's size and hands it to showLayered with a falling
 * alpha. The two effects differ just in the fraction and in the function that gives a step's
 * direction and pause. The steps are spaced with Sleep, so the calling thread is blocked until the
 * animation ends.
 */
#include "skin/frame/frame_effects.h"

#include "skin/core/backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"

namespace {

// Ten steps of 25 take alpha from 255 to 5; an eleventh would go below 0 and wrap in the cast to
// BYTE.
constexpr int kSteps = 10;

// GDI leaves the alpha bytes of a 32-bit copy at 0, and a layered window shows per-pixel alpha:
// the snapshot is made opaque so the animation is seen at all.
void makeOpaque(HDC dc) {
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  DIBSECTION section{};
  // GetObjectA fills a whole DIBSECTION just for a DIB section; another bitmap gives a smaller
  // size and has no pixels to reach directly.
  if (!bitmap || GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
      !section.dsBm.bmBits)
    return;
  // GDI batches its calls, so the copy must be finished before the pixels are touched directly.
  GdiFlush();
  auto* pixels = static_cast<DWORD*>(section.dsBm.bmBits);
  const long count = static_cast<long>(section.dsBm.bmWidth) * section.dsBm.bmHeight;
  for (long i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
}

// One step of an effect: how the size changes (-1 shrink, +1 grow) and the pause after it.
struct EffectStep {
  int direction;
  int pauseMs;
};

template <typename StepAt>
void playCloseEffect(HWND window, double fraction, StepAt stepAt) {
  clearLayeredStyle(window);
  RECT client{};
  GetClientRect(window, &client);
  const int w = client.right, h = client.bottom;
  RegisteredDc snapshot(createRegisteredDc(w, h));
  RegisteredDc frame(createRegisteredDc(w, h));
  if (!snapshot || !frame) return;
  {
    WindowDc screen(window);
    if (!screen) return;
    BitBlt(snapshot.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY);
  }
  makeOpaque(snapshot.get());

  RECT place{};
  GetWindowRect(window, &place);
  int left = place.left, top = place.top;
  int width = rectWidth(place), height = rectHeight(place);
  setLayeredStyle(window, false);
  // Fixed from the starting size, so the steps are equal: 400 wide at 0.02 goes down by 8 a step
  // to 360, then back to 400.
  const int dh = static_cast<int>(height * fraction), dw = static_cast<int>(width * fraction);
  int alpha = 255;
  for (int i = 1; i <= kSteps; ++i) {
    const EffectStep step = stepAt(i);
    width += step.direction * dw;
    height += step.direction * dh;
    StretchBlt(frame.get(), 0, 0, width, height, snapshot.get(), 0, 0, w, h, SRCCOPY);
    // Half of the change goes to each side to hold the centre: losing 40 pixels moves the left
    // edge by 20.
    left = static_cast<int>(left - step.direction * dw / 2.0);
    top = static_cast<int>(top - step.direction * dh / 2.0);
    alpha -= 25;
    showLayered(window, {left, top, width, height}, {0, 0}, static_cast<BYTE>(alpha), frame.get());
    Sleep(static_cast<DWORD>(step.pauseMs));
  }
}

}  // namespace

void closeEffectShrink(HWND window) {
  playCloseEffect(window, 0.1, [](int i) { return EffectStep{-1, 20 - i}; });
}

void closeEffectPulse(HWND window) {
  playCloseEffect(window, 0.02, [](int i) {
    return EffectStep{i <= kSteps / 2 ? -1 : 1, 20 - 2 * i};
  });
}

void clearLayeredStyle(HWND window) {
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (style & WS_EX_LAYERED) SetWindowLongPtrA(window, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
}

bool showLayered(HWND window, const LayeredPlacement& placement, POINT sourceOrigin, BYTE alpha,
                 HDC source) {
  RECT place{};
  GetWindowRect(window, &place);
  POINT position{placement.x.value_or(place.left), placement.y.value_or(place.top)};
  SIZE size{placement.width.value_or(rectWidth(place)),
            placement.height.value_or(rectHeight(place))};
  if (!source) {
    SkinWindowRecord* record = skinRecordAt(frameIndexOf(window));
    if (!record || !record->backBuffer.dc()) return false;
    source = record->backBuffer.dc();
  }
  WindowDc target(window, GetWindowDC(window));
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  return UpdateLayeredWindow(window, target.get(), &position, &size, source, &sourceOrigin, 0,
                             &blend, ULW_ALPHA) != FALSE;
}

bool trimWorkingSet() {
  // Both limits at -1 are the documented request to empty the set; pages come back as they are
  // next used.
  return SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                                  static_cast<SIZE_T>(-1)) != FALSE;
}

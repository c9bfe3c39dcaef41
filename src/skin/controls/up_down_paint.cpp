// The up-down painter: two rounded halves with their arrow glyphs; the half under the pointer is
// lit while hovered and shaded the other way while pressed.
#include <windows.h>
#include <commctrl.h>

#include "skin/controls/bar_skins.h"
#include "skin/controls/control_paint.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Gathers the checks for a missing owner, a missing record and a record without a window, so
// callers have a single null to test.
UpDownSkin* upDownRecord(int windowIndex, int recordIndex) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  UpDownSkin* record = owner ? recordAt(owner->upDowns, recordIndex) : nullptr;
  return record && record->window ? record : nullptr;
}

// `pressed` counts only together with `hot`; drawHalf ignores it on a half that is not hot.
struct HalfLook {
  bool hot = false;
  bool pressed = false;
};

void drawHalf(GdipGraphics& graphics, const Box& half, SkinPicture glyph, HalfLook look) {
  const GdipPath shape = roundRectPath(half, 3);
  const ARGB accent = skin.accentColour;
  ARGB top = argbFromColour(0xFFFFFF, 20), bottom = argbFromColour(accent, 100);
  ARGB pen = argbFromColour(0, 100);
  // A hot half runs from white down to the accent colour. Pressing exchanges the two, accent above
  // and white below, which makes the half look sunken.
  if (look.hot) {
    pen = argbFromColour(accent, 200);
    top = look.pressed ? argbFromColour(accent, 100) : argbFromColour(0xFFFFFF, 100);
    bottom = look.pressed ? argbFromColour(0xFFFFFF, 150) : argbFromColour(accent, 150);
  }
  fillGradient(graphics, shape, PointF(0, half.y), PointF(0, half.y + half.height + 1), top,
               bottom);
  // Centres the glyph: a half 19 wide with a glyph 8 wide gives an offset of 5.5. A glyph larger
  // than the half gets a negative offset and overhangs both sides equally.
  const SIZE size = glyphSize(glyph);
  drawGlyph(graphics, glyph, half.x + static_cast<REAL>(static_cast<int>(half.width) - size.cx) / 2,
            half.y + static_cast<REAL>(static_cast<int>(half.height) - size.cy) / 2);
  outlinePath(graphics, shape, pen);
}

}  // namespace

// Returns 0 for the left or upper half and 1 for the other, and also 0 when there is no record.
// The middle itself counts as the first half: with a client width of 20, x = 10 gives 0 and x = 11
// gives 1.
int upDownHalfAt(int windowIndex, int recordIndex, POINT point) {
  const UpDownSkin* record = upDownRecord(windowIndex, recordIndex);
  if (!record) return 0;
  RECT client{};
  GetClientRect(record->window, &client);
  if (record->horizontal) return point.x > client.right / 2 ? 1 : 0;
  return point.y > client.bottom / 2 ? 1 : 0;
}

// The optional arguments override the record for this paint without changing it. The hot half
// comes from `point` if given, else from the last click while pressed, else from the record.
void paintUpDown(int windowIndex, int recordIndex, std::optional<bool> hovered,
                 std::optional<POINT> point) {
  const UpDownSkin* record = upDownRecord(windowIndex, recordIndex);
  if (!record) return;
  const HWND upDown = record->window;
  const bool isHovered = hovered.value_or(record->hovered);
  const bool isPressed = record->pressed;
  int hotHalf = record->hotHalf;
  if (point) {
    hotHalf = upDownHalfAt(windowIndex, recordIndex, *point);
  } else if (isPressed) {
    // The casts to short keep the sign of coordinates left of or above the control: 0xFFFB becomes
    // -5, where the bare word would be 65531 and pick the wrong half.
    const POINT click{static_cast<short>(LOWORD(record->lastClickPoint)),
                      static_cast<short>(HIWORD(record->lastClickPoint))};
    hotHalf = upDownHalfAt(windowIndex, recordIndex, click);
  }
  RECT windowRect{};
  GetWindowRect(upDown, &windowRect);
  const int width = rectWidth(windowRect), height = rectHeight(windowRect);
  RegisteredDc image = captureBackground(upDown, RECT{0, 0, width, height});
  if (!image) return;
  {
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.setCompositingQuality(Gdiplus::CompositingQualityHighQuality);
    const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
    fillSolid(graphics, roundRectPath({0, 0, w - 1, h - 1}, 3), argbFromColour(0xFFFFFF, 160));
    const bool horizontal = record->horizontal;
    const int split = horizontal ? width / 2 : height / 2;
    const REAL s = static_cast<REAL>(split);
    // Each box is one pixel short because its outline is drawn on the far edge too. A width of 20
    // splits at 10 into edges 0 to 9 and 10 to 19; with an odd width the second half takes the
    // extra pixel.
    const Box halves[2] = {
        horizontal ? Box{0, 0, s - 1, h - 1} : Box{0, 0, w - 1, s - 1},
        horizontal ? Box{s, 0, w - s - 1, h - 1} : Box{0, s, w - 1, h - s - 1},
    };
    const SkinPicture glyphs[2] = {horizontal ? SkinPicture::ArrowLeft : SkinPicture::ArrowUp,
                                   horizontal ? SkinPicture::ArrowRight : SkinPicture::ArrowDown};
    for (int half = 0; half < 2; ++half) {
      // A pressed control keeps its half lit even when it is no longer hovered.
      const bool hot = half == hotHalf && (isHovered || isPressed);
      drawHalf(graphics, halves[half], glyphs[half], HalfLook{hot, hot && isPressed});
    }
  }
  WindowDc target(upDown, GetWindowDC(upDown));
  showAndPresent(upDown, image.get(), target.get(), true);
}

// The progress bar painter: a rounded track and the filled part of the range.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "skin/controls/bar_skins.h"
#include "skin/controls/control_paint.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/kept_paint.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Pixels of `size` filled by the position within the range; none for an empty range. The position
// counts from the low end of the range (a bar from 50 to 150 at 100 is half full).
int filledLength(int position, const PBRANGE& range, int size) {
  const double span = static_cast<double>(range.iHigh) - range.iLow;
  if (span <= 0) return 0;
  const double length = (static_cast<double>(position) - range.iLow) * (size / span);
  if (length <= 0) return 0;
  return length >= size ? size : static_cast<int>(length);
}

}  // namespace

void paintProgressBar(int windowIndex, int recordIndex) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  const ProgressSkin* record = owner ? recordAt(owner->progressBars, recordIndex) : nullptr;
  if (!record || !record->window) return;
  const HWND bar = record->window;
  const bool vertical = record->vertical;
  RECT windowRect{};
  GetWindowRect(bar, &windowRect);
  const int width = rectWidth(windowRect), height = rectHeight(windowRect);
  const int position = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
  PBRANGE range{};
  SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  const int length = filledLength(position, range, vertical ? height : width);
  RegisteredDc image = captureBackground(bar, RECT{0, 0, width, height});
  if (!image) return;
  // The bar shows its filled length in the accent colour; a step that fills no new pixel is
  // taken from the kept image.
  const std::string key = std::to_string(length) + ' ' + std::to_string(vertical) + ' ' +
                          std::to_string(skin.accentColour);
  paintKept(bar, kKeptProgress, image.get(), width, height, key, [&] {
    const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
    // Gradients run across the bar's thickness.
    const PointF thicknessEnd = vertical ? PointF(w - 1, 0) : PointF(0, h - 1);
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    outlinePath(graphics, roundRectPath({0, 0, w - 1, h - 1}, 5), argbFromColour(0, 50));
    fillGradient(graphics, roundRectPath({1, 1, w - 2, h - 2}, 1), PointF(0, 0), thicknessEnd,
                 argbFromColour(0xFFFFFF, 160), argbFromColour(0, 30));

    const REAL l = static_cast<REAL>(length);
    const Box filled = vertical ? Box{0, h - l, w, l} : Box{0, 0, l, h};
    if (length > 0 && filled.width > 3 && filled.height > 3) {
      const GdipPath part =
          roundRectPath({filled.x + 1, filled.y + 1, filled.width - 3, filled.height - 3}, 3);
      fillGradient(graphics, part, PointF(0, 0), thicknessEnd, argbFromColour(0xFFFFFF, 90),
                   argbFromColour(skin.accentColour));
      outlinePath(graphics, part, argbFromColour(skin.accentColour, 150));
    }
  });
  WindowDc target(bar, GetWindowDC(bar));
  showAndPresent(bar, image.get(), target.get(), true);
}

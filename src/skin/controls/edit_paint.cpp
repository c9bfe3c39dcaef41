// The painters of an edit box: its frame and the background under the system's text.
#include "skin/controls/control_common.h"
#include "skin/controls/control_paint.h"
#include "skin/controls/edit_skin.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Draws the border lines over the washed ring. Hover is tested before focus, so a hovered
// kBorderEdge box looks the same focused or not, while a hovered kBorderLine box falls through to
// the plain line.
void drawEditBorder(GdipGraphics& graphics, int kind, bool focused, bool hovered, int width,
                    int height) {
  if (kind == kBorderNone) return;
  const RECT outer{0, 0, width, height};
  if (hovered && kind == kBorderEdge) {
    // The two strokes share the outermost pixel line, the accent blending over the white; the
    // third and strongest lies one pixel further in.
    strokeFrame(graphics, outer, 1, argbFromColour(0xFFFFFF, 60));
    strokeFrame(graphics, outer, 1, argbFromColour(skin.accentColour, 90));
    strokeFrame(graphics, RECT{1, 1, width - 1, height - 1}, 1,
                argbFromColour(skin.accentColour, 180));
    return;
  }
  strokeFrame(graphics, outer, 1,
              focused ? argbFromColour(skin.accentColour, 180) : argbFromColour(0, 80));
}

}  // namespace

// Builds a window-sized image from the background, the wash and the border, then shows only its
// ring. An argument overrides the record for this one paint and is not stored, so a later call
// without arguments goes by the record again.
void paintEditFrame(HWND edit, std::optional<bool> focused, std::optional<bool> hovered) {
  const auto ref = controlRef(edit, &SkinWindowRecord::edits);
  if (!ref) return;
  const bool isFocused = focused.value_or(ref.record->focused);
  const bool isHovered = hovered.value_or(ref.record->hovered);
  RECT windowRect{};
  GetWindowRect(edit, &windowRect);
  const int width = rectWidth(windowRect), height = rectHeight(windowRect);
  const RECT client = clientAreaInWindow(edit);
  RegisteredDc image = captureBackground(edit, RECT{0, 0, width, height});
  // Without an image nothing is copied and the frame on screen stays as it was.
  if (!image) return;
  {
    // The block ends the GDI+ surface before GDI copies from the same DC.
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    // Only the ring outside the client area is drawn.
    washRing(graphics, RECT{0, 0, width, height}, client);
    drawEditBorder(graphics, borderKindOf(edit), isFocused, isHovered, width, height);
  }
  copyAroundClient(edit, image.get());
  presentControl(edit, image.get(), {.area = PresentArea::AroundClient});
}

void paintEditBackground(HWND edit, HDC dc) {
  // Captured at the client area's offset in the window, so this background continues the one
  // paintEditFrame uses for the ring. The copy below goes to (0, 0) because the caller's DC starts
  // at the client area.
  const RECT client = clientAreaInWindow(edit);
  RegisteredDc image = captureBackground(edit, client);
  if (!image) return;
  {
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    washRect(graphics, 0, 0, static_cast<REAL>(rectWidth(client)),
             static_cast<REAL>(rectHeight(client)));
  }
  BitBlt(dc, 0, 0, rectWidth(client), rectHeight(client), image.get(), 0, 0, SRCCOPY);
}

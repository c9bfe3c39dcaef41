/*
 * Supplies the pixels behind a widget, from the skin or as a plain fill.
 */
#include "skin/widgets/widget_background.h"

#include "skin/core/backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/window_geometry.h"

RegisteredDc captureWidgetBackground(HWND host, const RECT& rect) {
  if (RegisteredDc skinned = captureBackground(host, rect)) return skinned;
  RegisteredDc plain(createRegisteredDc(rectWidth(rect), rectHeight(rect)));
  if (plain) {
    // The DC starts at its own origin: for a rect of (10, 20, 110, 50) this fills (0, 0, 100, 30).
    const RECT whole{0, 0, rectWidth(rect), rectHeight(rect)};
    FillRect(plain.get(), &whole, GetSysColorBrush(COLOR_BTNFACE));
  }
  return plain;
}

void restoreWidgetBackground(HWND host, HDC dc, const RECT& rect) {
  const RegisteredDc background = captureWidgetBackground(host, rect);
  // If no DC could be made, the target keeps its pixels.
  if (!background) return;
  BitBlt(dc, rect.left, rect.top, rectWidth(rect), rectHeight(rect), background.get(), 0, 0,
         SRCCOPY);
}

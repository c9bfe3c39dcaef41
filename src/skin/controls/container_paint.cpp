/*
 * Paints containers into an off-screen capture of the background behind them and then shows the
 * result. paintContainer picks the drawing: a tab control goes straight to paintTabControl, while
 * group boxes and other containers go through paintKept with a key that describes their look. The
 * finished picture is handed to presentControl and copied to the target DC, and only then are the
 * record's repaint flags cleared. Records are looked up by index, and a missing record or window
 * ends the painting quietly.
 */
#include "skin/controls/container_paint.h"

#include <commctrl.h>

#include <string>

#include "skin/controls/control_common.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/kept_paint.h"
#include "skin/core/path_paint.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

constexpr ARGB white(BYTE alpha) { return argbFromColour(0xFFFFFF, alpha); }
constexpr ARGB black(BYTE alpha) { return argbFromColour(0x000000, alpha); }

// Left edge of a group box caption of width `textWidth`: centred for BS_CENTER, 10 from the left
// for BS_LEFT, otherwise 10 from the right.
int captionLeft(HWND groupBox, int width, int textWidth) {
  // BS_CENTER (0x300) contains the bit of BS_LEFT (0x100), so it has to be tested first; otherwise
  // centred captions would be taken for left-aligned ones. In a box 200 wide, a caption 60 wide
  // starts at 70 when centred, at 10 when left and at 130 otherwise.
  if (styleHas(groupBox, BS_CENTER)) return (width - textWidth) / 2;
  if (styleHas(groupBox, BS_LEFT)) return 10;
  return width - textWidth - 10;
}

void drawPlainFrame(HDC dc, int width, int height) {
  DcSurface surface(dc);
  GdipGraphics& graphics = surface.graphics();
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // Sizes are one less than the box because an outline also covers its end pixel. For 100 by 50
  // the dark line runs from 0 to 99 and 0 to 49, and the light one from 1 to 98 and 1 to 48.
  outlinePath(graphics, roundRectPath(0, 0, w - 1, h - 1, 5), black(40));
  outlinePath(graphics, roundRectPath(1, 1, w - 3, h - 3, 5), white(100));
}

}  // namespace

void paintGroupBox(int windowIndex, int containerIndex, HDC dc) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  ContainerSkin* record = owner ? recordAt(owner->containers, containerIndex) : nullptr;
  if (!record || !record->window) return;
  const HWND window = record->window;
  const FontDescription font = record->font;
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  const Text caption = windowText(window);
  const int textWidth = caption.empty() ? 0 : measureTextWidth(caption, font);
  const int left = captionLeft(window, width, textWidth);
  // With font size 12 the caption box spans 1 to 16, so the frame's top lines at 5 and 6 run
  // through it and are interrupted there.
  const RECT box{left, 1, left + textWidth, 1 + font.size + 3};
  const RectF place =
      makeRectF(static_cast<REAL>(box.left), static_cast<REAL>(box.top),
                static_cast<REAL>(rectWidth(box)), static_cast<REAL>(rectHeight(box)));
  DcSurface surface(dc);
  GdipGraphics& graphics = surface.graphics();
  // The frame leaves a gap for the caption, where the captured background shows behind the text;
  // an empty caption leaves none.
  if (textWidth > 0)
    graphics.setClipRect(place.X, place.Y, place.Width, place.Height, Gdiplus::CombineModeExclude);
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  outlinePath(graphics, roundRectPath(0, 5, w - 1, h - 6, 5), black(40));
  outlinePath(graphics, roundRectPath(1, 6, w - 3, h - 8, 3), white(90));
  if (textWidth == 0) return;
  // The caption's place is still excluded from the clip at this point; without the reset the text
  // would be clipped away.
  graphics.resetClip();
  const ARGB colour = argbFromColour(static_cast<COLORREF>(readProp(window, prop::kTextColour)));
  drawPlainText(graphics, caption, place, colour,
                TextLayout{font, 1, 0, Gdiplus::StringFormatFlagsNoWrap});
}

void paintContainer(int windowIndex, int containerIndex, HDC dc) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  ContainerSkin* record = owner ? recordAt(owner->containers, containerIndex) : nullptr;
  if (!record || !record->window) return;
  const HWND window = record->window;
  RECT client{};
  GetClientRect(window, &client);
  RegisteredDc image = captureBackground(window, client);
  // The repaint flags stay raised when the capture fails, so the next WM_PAINT tries a full paint
  // again.
  if (!image) return;
  if (hasClass(window, WC_TABCONTROLA) && record->kind != kContainerGroupBox) {
    paintTabControl(window, image.get());
  } else {
    // A group box shows its caption, font, alignment and colour over the background.
    const bool groupBox = record->kind == kContainerGroupBox;
    const bool framed = record->framed;
    // Holds the inputs of the group box drawing apart from its size, which is passed separately. A
    // left-aligned box "Options" in Arial 9, style 0 and colour 0 gives "Options", a line break,
    // then "Arial 9 0 256 0", where 256 is BS_LEFT. Anything new that paintGroupBox depends on
    // belongs in here too.
    const std::string key = groupBox
                                ? windowText(window) + '\n' + record->font.face + ' ' +
                                      std::to_string(record->font.size) + ' ' +
                                      std::to_string(record->font.style) + ' ' +
                                      std::to_string(GetWindowLongPtrA(window, GWL_STYLE) & 0xF00) +
                                      ' ' + std::to_string(readProp(window, prop::kTextColour))
                                : std::string(framed ? "framed" : "plain");
    paintKept(window, kKeptContainer, image.get(), client.right, client.bottom, key, [&] {
      if (groupBox)
        paintGroupBox(windowIndex, containerIndex, image.get());
      else if (framed)
        drawPlainFrame(image.get(), client.right, client.bottom);
    });
  }
  presentControl(window, image.get());
  if (const ClippedTarget target(window, dc); target.get())
    BitBlt(target.get(), 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
  // The painters above may not grow the arrays, but look the record up again all the same.
  if ((record = recordAt(owner->containers, containerIndex)) && record->window == window) {
    record->repaint = false;
    record->backgroundChanged = false;
    record->paintedWidth = client.right;
    record->paintedHeight = client.bottom;
  }
}

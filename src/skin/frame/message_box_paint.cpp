#include "skin/frame/message_box_paint.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "skin/core/backgrounds.h"
#include "skin/core/child_windows.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/path_glow_text.h"
#include "skin/core/path_paint.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/theme_layer.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/message_box_setup.h"

namespace {

constexpr int kBandHeight = 26;
// COLORREF keeps red in its lowest byte, so this is red, not blue.
constexpr COLORREF kPureRed = 0x0000FF;

SIZE windowSize(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rectWidth(rect), rectHeight(rect)};
}

// Theme, pale wash and caption band: what lies under the icon, the title and the close button.
void paintBackground(GdipGraphics& graphics, int width, int height) {
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // The solid colour comes first because the picture may be missing, fail to load or be smaller
  // than the box.
  graphics.clear(argbFromColour(skin.themeColour, 255));
  if (!skin.themePicture.empty()) {
    GdipImage theme;
    if (theme.loadFromBytes(skin.themePicture)) graphics.drawImage(theme, 0, 0);
  }
  // The two washes leave the picture as a faint texture: alpha 220 lets 35/255 of it through and
  // alpha 100 then 155/255 of that, about 8 percent.
  fillRectSolid(graphics, 0, 0, w, h, argbFromColour(skin.themeColour, 220));
  fillRectSolid(graphics, 0, 0, w, h, argbFromColour(0xFFFFFF, 100));
  const REAL band = static_cast<REAL>(scaled(kBandHeight));
  fillRectGradient(graphics, 0, 0, w, band, PointF(0, 0), PointF(0, band),
                   argbFromColour(0xFFFFFF, 100), argbFromColour(0x000000, 20));
}

void paintBorder(GdipGraphics& graphics, int width, int height) {
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  const REAL inset = static_cast<REAL>(scaled(1));
  // The outline is one less than the box in each direction, so in a box 300 wide it runs along x =
  // 299, the last column, instead of falling outside.
  outlinePath(graphics, roundRectPath(0, 0, w - 1, h - 1, static_cast<REAL>(scaled(5))),
              argbFromColour(0x000000, 120), scaledReal(1));
  outlinePath(graphics,
              roundRectPath(inset, inset, w - 1 - 2 * inset, h - 1 - 2 * inset,
                            static_cast<REAL>(scaled(3))),
              argbFromColour(0xFFFFFF, 180), scaledReal(1));
}

void paintTitle(GdipGraphics& graphics, HWND box, int width) {
  TextLayout layout;
  layout.font = FontDescription{"黑体", scaled(11), 0};
  layout.alignment = Gdiplus::StringAlignmentNear;
  layout.lineAlignment = Gdiplus::StringAlignmentCenter;
  // The text starts at 25 units to clear the icon, which covers 5 to 22.
  drawPathGlowText(graphics, windowText(box),
                   RectF(static_cast<REAL>(scaled(25)), 0, static_cast<REAL>(width),
                         static_cast<REAL>(scaled(30))),
                   0x000000, 0xFFFFFF, 4, layout);
}

// The close button on the back buffer: the band restored from the caption snapshot, the hover
// face when hovered, then the glyph; all clipped to the button.
void drawCloseButton(SkinWindowRecord& record, const RECT& b, bool hovered) {
  // The snapshot holds the band without button or glyph, so copying it back wipes the previous
  // state. Without this the translucent hover fill would grow denser with each redraw.
  if (record.captionBuffer.dc()) {
    BitBlt(record.backBuffer.dc(), b.left, b.top, rectWidth(b), rectHeight(b),
           record.captionBuffer.dc(), b.left, b.top, SRCCOPY);
  }
  DcSurface surface(record.backBuffer.dc());
  const REAL x = static_cast<REAL>(b.left), y = static_cast<REAL>(b.top);
  const REAL w = static_cast<REAL>(rectWidth(b)), h = static_cast<REAL>(rectHeight(b));
  GdipGraphics& graphics = surface.graphics();
  // Smoothed edges must not spill over: only the button's own rectangle is restored and copied, so
  // stray pixels outside it would stay.
  graphics.setClipRect(x, y, w, h);
  if (hovered) {
    graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const GdipPath face = roundRectPath(x, y, w, h, static_cast<REAL>(scaled(5)));
    fillGradient(graphics, face, PointF(x, y), PointF(x, y + h), argbFromColour(0xFFFFFF, 10),
                 argbFromColour(kPureRed, 200));
    outlinePath(graphics, face, argbFromColour(0x000000, 100));
    outlinePath(graphics, roundRectPath(x + 1, y + 1, w - 2, h - 2, static_cast<REAL>(scaled(3))),
                argbFromColour(0xFFFFFF, 130));
  }
  if (!record.captionButtons.empty()) {
    const CaptionButton& button = record.captionButtons.front();
    // When no glyph picture is available the button is still drawn, just without its symbol.
    if (const GdipBitmap* glyph =
            pictureAtSize(decodedPicture(button.image), button.width, button.height)) {
      graphics.drawImageRectRect(*glyph, x + (w - static_cast<REAL>(button.width)) / 2,
                                 y + (h - static_cast<REAL>(button.height)) / 2,
                                 static_cast<REAL>(button.width), static_cast<REAL>(button.height));
    }
  }
}

// Copies part of the back buffer to the window (non-client area included), the visible children
// clipped out.
void copyToWindow(const SkinWindowRecord& record, const RECT& part) {
  WindowDc dc(record.window, GetWindowDC(record.window));
  if (!dc) return;
  RECT frame{};
  GetWindowRect(record.window, &frame);
  for (const HWND child : childWindowsOf(record.window)) {
    if (!IsWindowVisible(child)) continue;
    RECT place{};
    GetWindowRect(child, &place);
    OffsetRect(&place, -frame.left, -frame.top);
    ExcludeClipRect(dc.get(), place.left, place.top, place.right, place.bottom);
  }
  BitBlt(dc.get(), part.left, part.top, rectWidth(part), rectHeight(part), record.backBuffer.dc(),
         part.left, part.top, SRCCOPY);
}

}  // namespace

RECT messageBoxCloseRect(int width) {
  // Inside the hit zone's band (3 < y <= 20) and clear of the rounded corner.
  return RECT{width - scaled(kMessageBoxCloseWidth) - 1, scaled(3), width - scaled(4), scaled(21)};
}

void renderMessageBox(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  const SIZE size = windowSize(record->window);
  const int width = size.cx, height = size.cy;
  if (width <= 0 || height <= 0) return;
  record->backBuffer.select(createDib32(width, height));
  const HDC back = record->backBuffer.dc();
  if (!back) return;
  const auto paintLayer = [width, height](HDC layer) {
    DcSurface surface(layer);
    paintBackground(surface.graphics(), width, height);
  };
  if (!copyThemeLayer(back, themeInUse(), kThemeLayerMessageBox, width, height, paintLayer))
    paintLayer(back);
  {
    DcSurface surface(back);
    surface.graphics().setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    paintBorder(surface.graphics(), width, height);
  }
  const int band = scaled(kBandHeight);
  record->captionBuffer.select(createDib32(width, band));
  BitBlt(record->captionBuffer.dc(), 0, 0, width, band, back, 0, 0, SRCCOPY);
  if (skin.programIcon)
    DrawIconEx(back, scaled(5), scaled(5), skin.programIcon, scaled(17), scaled(17), 0, nullptr,
               DI_NORMAL);
  {
    DcSurface surface(back);
    paintTitle(surface.graphics(), record->window, width);
  }
  drawCloseButton(*record, messageBoxCloseRect(width), false);
  record->presentDc.reset(createRegisteredDc(width, height));
  if (record->presentDc) BitBlt(record->presentDc.get(), 0, 0, width, height, back, 0, 0, SRCCOPY);
  record->renderedWidth = width;
  record->renderedHeight = height;
  record->needsRender = false;
}

void paintMessageBox(HWND box) {
  const int index = readIndexProp(box, prop::kIndex);
  SkinWindowRecord* record = skinRecordAt(index);
  if (!record || record->window != box) return;
  const SIZE size = windowSize(box);
  // A repaint at unchanged size only copies, so a hover face already drawn in the back buffer
  // survives it.
  if (record->needsRender || !record->backBuffer.dc() || size.cx != record->renderedWidth ||
      size.cy != record->renderedHeight) {
    renderMessageBox(index);
  }
  copyToWindow(*record, RECT{0, 0, record->renderedWidth, record->renderedHeight});
}

void paintMessageBoxCloseButton(int windowIndex, bool hovered) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->backBuffer.dc()) return;
  // The rendered width is used, not the window's current one, so the rectangle matches the pixels
  // in the buffer even if the box has since been resized.
  const RECT b = messageBoxCloseRect(record->renderedWidth);
  drawCloseButton(*record, b, hovered);
  copyToWindow(*record, b);
}

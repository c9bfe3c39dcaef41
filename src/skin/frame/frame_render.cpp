#include "skin/frame/frame_render.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/backgrounds.h"
#include "skin/core/child_windows.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/fresh_backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/path_paint.h"
#include "skin/core/picture_placement.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/theme_ahead.h"
#include "skin/core/theme_layer.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/frame_geometry.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF holds red in its lowest byte, so this is red and not blue.
constexpr COLORREF kRed = 0x0000FF;
// Positions and sizes here are unscaled; each use passes them through scaled().
constexpr int kIconX = 9, kIconY = 4, kIconSize = 17;
constexpr int kTitleX = 29, kTitleY = 6, kTitleHeight = 42;

SIZE clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

REAL toReal(int value) { return static_cast<REAL>(value); }

void paintBackground(GdipGraphics& graphics, int width, int height, const ThemeLook& theme) {
  graphics.clear(argbFromColour(theme.colour, 255));
  if (!theme.picture) return;
  placePicture(
      graphics, *theme.picture, theme.mode, RECT{0, 0, width, height},
      PlacementRules{
          .rightAlignWiderPicture = true, .centreOnWholePixels = true, .tileAlongTopOnly = true});
}

// The dark outer and the light inner outline, their widths and corners at the skin's scale.
void drawOutlines(GdipGraphics& graphics, int width, int height) {
  outlinePath(graphics,
              roundRectPath(0, 0, toReal(width - 1), toReal(height - 1), toReal(scaled(7))),
              argbFromColour(kBlack, 180), scaledReal(2));
  const int inset = scaled(1);
  // The inset counts on both sides: in a width of 800 at a scale of 1, the outer line spans 0 to
  // 799 and the inner one 1 to 798.
  outlinePath(graphics,
              roundRectPath(toReal(inset), toReal(inset), toReal(width - 1 - 2 * inset),
                            toReal(height - 1 - 2 * inset), toReal(scaled(6))),
              argbFromColour(kWhite, 180), scaledReal(1));
}

// Erases what was drawn on the caption. The snapshot is taken before title and buttons are drawn,
// so it holds neither, and both buffers start at the client's top-left corner, so one pair of
// coordinates serves for source and target.
void restoreFromCaption(const SkinWindowRecord& record, int x, int y, int width, int height) {
  BitBlt(record.backBuffer.dc(), x, y, width, height, record.captionBuffer.dc(), x, y, SRCCOPY);
  // A surface on the back buffer's pixels may draw next.
  GdiFlush();
}

// Copies a rectangle of the back buffer to the window.
void showArea(const SkinWindowRecord& record, int x, int y, int width, int height) {
  // Callers close their own GDI+ surface before this, so that the drawing is complete when GDI
  // reads the pixels.
  WindowDc screen(record.window);
  if (screen) BitBlt(screen.get(), x, y, width, height, record.backBuffer.dc(), x, y, SRCCOPY);
}

void drawGlyph(GdipGraphics& graphics, const ByteSet& glyph, REAL x, REAL y, REAL w, REAL h) {
  const GdipBitmap* image =
      pictureAtSize(decodedPicture(glyph), static_cast<int>(w), static_cast<int>(h));
  if (image) graphics.drawImageRectRect(*image, x, y, w, h);
}

// Takes a one-based number. The null answer doubles as the range check: paintCaptionButton rejects
// a bad number by it, and paintButtonSeparators learns from it that there is no next button.
const CaptionButton* buttonAt(const SkinWindowRecord& record, int b) {
  if (b < 1 || b > static_cast<int>(record.captionButtons.size())) return nullptr;
  return &record.captionButtons[static_cast<std::size_t>(b) - 1];
}

// The top-rounded shape of a button, or the close button's shape with its rounded top-right
// corner.
GdipPath buttonShape(bool close, REAL x, REAL y, REAL w, REAL h) {
  return close ? topRightRoundPath(x, y, w, h, toReal(scaled(5)))
               : topRoundPath(x, y, w, h, toReal(scaled(1)));
}

void paintButtonHover(GdipGraphics& graphics, const SkinWindowRecord& record, int b, int alpha) {
  // The pointer isn't tested here, so the caller must have checked b, as paintCaptionButton does.
  const CaptionButton& button = *buttonAt(record, b);
  const int x = static_cast<int>(button.hitRect.X - 1), y = static_cast<int>(button.hitRect.Y);
  const int w = button.width, h = button.height;
  // The extra column on each side takes in the separators. At a scale of 1, a button with its hit
  // rectangle at 708 is drawn from 707 to 732, its separators lie at 706 and 733, and the copy
  // covers 706 to 733. Without it, each repaint would lay the translucent lines over the old ones
  // and darken them.
  restoreFromCaption(record, x - 1, y, w + 2, h + 1);
  // At alpha 0 (the normal state) every layer is invisible.
  if (alpha <= 0) return;
  const bool close = button.kind == kCaptionClose;
  const REAL fx = toReal(x), fy = toReal(y), fw = toReal(w), fh = toReal(h);
  // Every layer fades downwards over the button's height and one pixel more.
  const PointF top = makePointF(fx, fy), bottom = makePointF(fx, fy + fh + 1);
  // Three layers share one alpha so that they fade together: at 240 the dark base starts at 48,
  // the coloured fill at 240 and the white outline at 192.
  fillGradient(graphics, topRoundPath(fx, fy, fw, fh, toReal(scaled(1))), top, bottom,
               argbFromColour(kBlack, static_cast<BYTE>(alpha / 5)), argbFromColour(kWhite, 0));
  fillGradient(graphics, buttonShape(close, fx, fy, fw, fh), top, bottom,
               argbFromColour(close ? kRed : skin.accentColour, static_cast<BYTE>(alpha)),
               argbFromColour(kWhite, 0));
  outlineGradient(graphics, buttonShape(close, fx, fy, fw - 1, toReal(static_cast<int>(h * 0.8))),
                  top, bottom, argbFromColour(kWhite, static_cast<BYTE>(alpha * 0.8)),
                  argbFromColour(kWhite, 0));
}

void drawSeparator(GdipGraphics& graphics, const SkinWindowRecord& record, REAL hitX, int alpha) {
  // Two pixels left of the hit rectangle is one left of the drawn button, in the gap between
  // neighbours.
  const REAL x = toReal(static_cast<int>(hitX - 2));
  const REAL top = toReal(record.stripY);
  // The gradient spans one pixel more than the line at both ends, because a GDI+ gradient repeats
  // outside its span and could show the starting colour again at the faded end.
  strokeGradientLine(graphics, makePointF(x, top + 1),
                     makePointF(x, top + toReal(record.stripHeight - 4)), makePointF(x, top),
                     makePointF(x, top + toReal(record.stripHeight - 3)),
                     argbFromColour(kBlack, static_cast<BYTE>(alpha)), argbFromColour(kBlack, 0));
}

void paintButtonSeparators(GdipGraphics& graphics, const SkinWindowRecord& record, int b) {
  // The first separator is stronger as it also closes the strip on the left. The one between two
  // buttons gets 60 whichever of them is repainted, so the line looks the same either way.
  drawSeparator(graphics, record, buttonAt(record, b)->hitRect.X, b == 1 ? 100 : 60);
  if (const CaptionButton* next = buttonAt(record, b + 1))
    drawSeparator(graphics, record, next->hitRect.X, 60);
}

void paintPressedButton(const SkinWindowRecord& record, const CaptionButton& button,
                        const ByteSet& glyph, const RECT& bounds) {
  // The bounds carry width and height in right and bottom, as captionButtonBounds returns them.
  const int x = bounds.left, y = bounds.top, w = bounds.right, h = bounds.bottom;
  // Just the button's own columns are erased: the separators lie outside them and stay as they
  // are, so this path doesn't draw them again.
  restoreFromCaption(record, x, y, w, h);
  {
    DcSurface surface(record.backBuffer.dc());
    GdipGraphics& graphics = surface.graphics();
    const REAL fx = toReal(x), fy = toReal(y), fw = toReal(w), fh = toReal(h);
    const PointF top = makePointF(fx, fy), bottom = makePointF(fx, fy + fh);
    if (button.kind == kCaptionClose) {
      fillGradient(graphics, buttonShape(true, fx, fy, fw, fh), top, bottom,
                   argbFromColour(kRed, 255), argbFromColour(kWhite, 30));
    } else {
      fillRectGradient(graphics, fx, fy, fw, fh, top, bottom, argbFromColour(kBlack, 80),
                       argbFromColour(kWhite, 5));
    }
    // The glyph is one pixel narrower than in the normal state, which makes it shift a little
    // under the press.
    drawGlyph(graphics, glyph, fx, fy, fw - 1, fh);
  }
  showArea(record, x, y, w, h);
}

// Everything a title shows, copied out of its record: the preparation thread draws it too.
struct TitleLook {
  Text title;
  Text font;
  int fontSize = 12;
  bool bold = true;
  COLORREF colour = 0;
  LONG glowColour = -1;
  bool glow = false;
  int boxWidth = 0;
  HICON icon = nullptr;
};

TitleLook titleLookOf(const SkinWindowRecord& record, int boxWidth, const Text& title) {
  return TitleLook{.title = title,
                   .font = record.titleFont,
                   .fontSize = record.titleFontSize,
                   .bold = record.titleBold,
                   .colour = record.titleColour,
                   .glowColour = record.titleGlowColour,
                   .glow = record.titleGlow,
                   .boxWidth = boxWidth,
                   .icon = skin.programIcon};
}

// The title text in its box (the icon is drawn apart, with GDI).
void drawTitleText(const TitleLook& look, GdipGraphics& graphics) {
  const RectF box = makeRectF(toReal(scaled(kTitleX)), toReal(scaled(kTitleY)),
                              toReal(look.boxWidth), toReal(scaled(kTitleHeight)));
  const FontDescription font{look.font, scaled(look.fontSize),
                             look.bold ? Gdiplus::FontStyleBold : 0};
  if (look.boxWidth > 0) {
    if (look.glowColour == -1) {
      GdipFont face;
      face.create(font.face, toReal(font.size), font.style, Gdiplus::UnitWorld);
      GdipStringFormat format;
      format.create();
      GdipSolidBrush brush;
      brush.create(argbFromColour(look.colour, 255));
      graphics.drawString(look.title, face, brush, box, format);
    } else if (look.glow) {
      drawGlowText(graphics, look.title, box, look.colour, static_cast<COLORREF>(look.glowColour),
                   4, TextLayout{font});
    } else {
      drawHaloText(graphics, look.title, box, look.colour, static_cast<COLORREF>(look.glowColour),
                   1, TextLayout{font});
    }
  }
}

// The rows the icon and title can touch: the title box, its glow and text offsets, a margin.
int titleBandHeight() { return scaled(kTitleY + kTitleHeight + 16); }

void drawProgramIcon(HDC dc, HICON icon) {
  const int size = scaled(kIconSize);
  DrawIconEx(dc, scaled(kIconX), scaled(kIconY), icon, size, size, 0, nullptr, DI_NORMAL);
}

// Icon and title over the caption band.
void drawTitleBand(HDC band, const TitleLook& look) {
  if (look.icon) drawProgramIcon(band, look.icon);
  DcSurface surface(band);
  drawTitleText(look, surface.graphics());
}

std::string keptTitleKey(const TitleLook& look) {
  return look.title + '\n' + look.font + '\n' + std::to_string(look.fontSize) + ' ' +
         std::to_string(look.bold) + ' ' + std::to_string(look.colour) + ' ' +
         std::to_string(look.glowColour) + ' ' + std::to_string(look.glow) + ' ' +
         std::to_string(look.boxWidth) + ' ' +
         std::to_string(reinterpret_cast<std::uintptr_t>(look.icon));
}

int titleBoxWidth(const SkinWindowRecord& record, int clientWidth) {
  return clientWidth - record.stripWidth - scaled(16);
}

// Icon and title as a render draws them, through the window's kept title image: the caption
// band (theme, size, outlines) unchanged and the same title, font, colours and icon take the last
// result instead of laying out and blurring the text again. The band is a copy of the back
// buffer's top rows, so everything is drawn at the same places as on the back buffer. The first
// render finds the band the theme's preparation drew over the same layer.
void drawTitleKept(SkinWindowRecord& record, HDC back, int width, int height, int boxWidth,
                   const Text& title) {
  const int bandHeight = std::min(titleBandHeight(), height);
  BufferDc band;
  band.select(createDib32(width, bandHeight));
  if (!band.bitmap()) return;
  BitBlt(band.dc(), 0, 0, width, bandHeight, back, 0, 0, SRCCOPY);
  const TitleLook look = titleLookOf(record, boxWidth, title);
  const std::string key = keptTitleKey(look);
  KeptImage& kept = record.keptTitle;
  if (std::optional<TitleBandAhead> ahead = takeTitleAhead(key, width, bandHeight))
    kept.adopt(std::move(ahead->background), std::move(ahead->result), width, bandHeight, key);
  if (!kept.restore(band.dc(), width, bandHeight, key)) {
    kept.keepBackground(band.dc(), width, bandHeight, key);
    drawTitleBand(band.dc(), look);
    kept.keepResult(band.dc());
  }
  BitBlt(back, 0, 0, width, bandHeight, band.dc(), 0, 0, SRCCOPY);
}

}  // namespace

void paintFrameLayer(HDC layer, int width, int height, const ThemeLook& theme) {
  DcSurface surface(layer);
  paintBackground(surface.graphics(), width, height, theme);
}

void paintOutlinedFrameLayer(HDC layer, int width, int height, const ThemeLook& theme) {
  DcSurface surface(layer);
  paintBackground(surface.graphics(), width, height, theme);
  drawOutlines(surface.graphics(), width, height);
}

// Draws one button in one of three ways: pressed, as part of a render on the caller's surface, or
// alone. Alone, it opens its own surface on the back buffer and copies the button to the window at
// the end; in a render that copy is left to renderFrame. An alpha of 0 gives the normal look,
// higher values the hover.
void paintCaptionButton(int windowIndex, int b, const CaptionButtonPaint& paint) {
  const auto [given, inRender, pressed, alpha] = paint;
  GdipGraphics* graphics = given;
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  // Before the first render there is nothing to erase from or draw on, so the call does nothing.
  if (!record || !record->backBuffer.dc() || !record->captionBuffer.dc()) return;
  const CaptionButton* button = buttonAt(*record, b);
  if (!button) return;
  const RECT bounds = captionButtonBounds(*record, b);
  // A maximized window shows the alternate image on its maximize button, so the record's flag must
  // be right before this runs.
  const ByteSet& glyph = button->kind == kCaptionMaximize && record->maximized
                             ? button->alternateImage
                             : button->image;
  if (pressed) {
    paintPressedButton(*record, *button, glyph, bounds);
    return;
  }
  std::optional<DcSurface> own;
  if (!inRender || !graphics) {
    own.emplace(record->backBuffer.dc());
    own->graphics().setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics = &own->graphics();
  }
  const int x = bounds.left, y = bounds.top, w = bounds.right, h = bounds.bottom;
  const REAL fx = toReal(x), fy = toReal(y), fw = toReal(w), fh = toReal(h);
  // The hover comes first even at alpha 0, since it restores the bare caption under the button.
  // That also wipes the separators, which is why they are drawn last.
  paintButtonHover(*graphics, *record, b, alpha);
  fillRectGradient(*graphics, fx - 1, fy, fw + 1, fh - 1, makePointF(fx, fy),
                   makePointF(fx, fy + fh), argbFromColour(kWhite, 50), argbFromColour(kBlack, 0));
  drawGlyph(*graphics, glyph, fx, fy, fw, fh);
  paintButtonSeparators(*graphics, *record, b);
  if (!inRender) {
    // The surface must end before GDI copies from the same pixels.
    own.reset();
    showArea(*record, x, y, w, h);
  }
}

void paintTitle(int windowIndex, GdipGraphics* graphics, bool inRender,
                std::optional<std::string_view> text) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->backBuffer.dc() || !record->captionBuffer.dc()) return;
  const SIZE size = clientSize(record->window);
  const int boxWidth = titleBoxWidth(*record, size.cx);
  const HDC back = record->backBuffer.dc();
  const Text title = text ? Text(*text) : windowText(record->window);
  if (inRender && !graphics) {
    drawTitleKept(*record, back, size.cx, size.cy, boxWidth, title);
    return;
  }
  if (!inRender) {
    // The snapshot holds only the caption band.
    const int eraseHeight = std::min(scaled(kTitleHeight), record->captionHeight - scaled(kIconY));
    restoreFromCaption(*record, scaled(kIconX), scaled(kIconY), boxWidth, eraseHeight);
  }
  if (skin.programIcon) drawProgramIcon(back, skin.programIcon);
  std::optional<DcSurface> own;
  if (!inRender || !graphics) {
    own.emplace(back);
    graphics = &own->graphics();
  }
  drawTitleText(titleLookOf(*record, boxWidth, title), *graphics);
  if (!inRender) {
    own.reset();
    const WindowDc screen = clippedWindowDc(record->window);
    if (screen)
      BitBlt(screen.get(), scaled(kIconX), scaled(kIconY) - 1, boxWidth, scaled(kTitleHeight), back,
             scaled(kIconX), scaled(kIconY) - 1, SRCCOPY);
  }
}

void prepareTitleAhead(int windowIndex) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->skinnedCaption || !record->showTitle || record->backBuffer.dc()) return;
  const SIZE size = clientSize(record->window);
  const TitleLook look =
      titleLookOf(*record, titleBoxWidth(*record, size.cx), windowText(record->window));
  offerTitleAhead(TitleAhead{.key = keptTitleKey(look),
                             .width = size.cx,
                             .bandHeight = std::min(titleBandHeight(), static_cast<int>(size.cy)),
                             .paint = [look](HDC band, int, int) { drawTitleBand(band, look); }});
}

void renderFrame(int windowIndex, HDC dc, bool copyToScreen) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  const HWND window = record->window;
  SIZE size = clientSize(window);
  if (record->skinnedCaption && copyToScreen) {
    // Dropping a region the window does not have yet (its first showing) would cost a frame
    // change and a redraw for nothing.
    if (RECT box{}; GetWindowRgnBox(window, &box) != ERROR) SetWindowRgn(window, nullptr, TRUE);
    // A repaint must never take the activation from another window.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    record = skinRecordAt(windowIndex);
    if (!record || record->window != window) return;
    size = clientSize(window);
    setRoundedWindowRegion(window, size.cx, size.cy);
  }
  const int width = size.cx, height = size.cy;

  record->backBuffer.select(createDib32(width, height));
  const HDC back = record->backBuffer.dc();
  if (!back) return;
  writeProp(window, prop::kInitialBackBitmap,
            reinterpret_cast<LONG_PTR>(record->backBuffer.initialBitmap()));
  writeProp(window, prop::kBackBitmap, reinterpret_cast<LONG_PTR>(record->backBuffer.bitmap()));

  const bool outlined = record->skinnedCaption;
  const auto paintLayer = [width, height, outlined](HDC layer) {
    const ThemeLook theme{.colour = skin.themeColour,
                          .picture = decodedPicture(skin.themePicture),
                          .mode = skin.imageMode};
    (outlined ? paintOutlinedFrameLayer : paintFrameLayer)(layer, width, height, theme);
  };
  // A layer prepared while the window was made is taken in before one is painted here.
  takeThemeAhead();
  if (!copyThemeLayer(back, themeInUse(), outlined ? kThemeLayerOutlinedFrame : kThemeLayerFrame,
                      width, height, paintLayer))
    paintLayer(back);
  if (record->skinnedCaption) {
    // The GDI steps (the caption snapshot, the icon) come while no surface is on the pixels.
    record->captionBuffer.select(createDib32(width, record->captionHeight));
    BitBlt(record->captionBuffer.dc(), 0, 0, width, record->captionHeight, back, 0, 0, SRCCOPY);
    if (record->showTitle) paintTitle(windowIndex, nullptr, true);
    DcSurface surface(back);
    for (int b = 1; b <= static_cast<int>(record->captionButtons.size()); ++b)
      paintCaptionButton(windowIndex, b, {.graphics = &surface.graphics(), .inRender = true});
  }

  record->presentDc.reset(createRegisteredDc(width, height));
  if (record->presentDc) BitBlt(record->presentDc.get(), 0, 0, width, height, back, 0, 0, SRCCOPY);

  if (copyToScreen) {
    if (const ClippedTarget screen(window, dc); screen.get())
      BitBlt(screen.get(), 0, 0, width, height, back, 0, 0, SRCCOPY);
  }
  record->needsRender = false;
  record->renderedWidth = width;
  record->renderedHeight = height;
  if (copyToScreen) invalidateSkinnedChildren(windowIndex);
}

// Repeats the last render without drawing anything anew, which is the cheap answer to a paint
// message when needsRender is not set.
void blitBackBuffer(int windowIndex, HDC paintDc) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->backBuffer.dc()) return;
  RECT place{};
  GetWindowRect(record->window, &place);
  // Right after the render for the first showing the paint DC may not cover the whole window.
  const bool fresh = record->showPaintPending || !paintDc;
  const ClippedTarget screen(record->window, fresh ? nullptr : paintDc);
  if (!screen.get()) return;
  BitBlt(screen.get(), 0, 0, rectWidth(place), rectHeight(place), record->backBuffer.dc(), 0, 0,
         SRCCOPY);
}

void invalidateSkinnedChildren(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  const HWND window = record->window;
  const auto onWindow = [window](HWND control) { return control && GetParent(control) == window; };
  for (const ListSkin& list : record->lists) {
    if (!onWindow(list.window)) continue;
    InvalidateRect(list.window, nullptr, TRUE);
    for (const HWND child : childWindowsOf(list.window)) {
      if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
    }
  }
  for (const ComboSkin& combo : record->combos)
    if (onWindow(combo.window)) InvalidateRect(combo.window, nullptr, TRUE);
  for (const EditSkin& edit : record->edits)
    if (onWindow(edit.window)) InvalidateRect(edit.window, nullptr, TRUE);
  for (const ButtonSkin& button : record->buttons)
    if (onWindow(button.window)) InvalidateRect(button.window, nullptr, FALSE);
  for (const TrackBarSkin& bar : record->trackBars)
    if (onWindow(bar.window)) InvalidateRect(bar.window, nullptr, FALSE);
  for (const ProgressSkin& bar : record->progressBars)
    if (onWindow(bar.window)) InvalidateRect(bar.window, nullptr, FALSE);
  for (const UpDownSkin& upDown : record->upDowns)
    if (onWindow(upDown.window)) InvalidateRect(upDown.window, nullptr, FALSE);
}

void invalidateListViews(HWND window) {
  SkinWindowRecord* record = skinRecordAt(frameIndexOf(window));
  if (!record) return;
  for (ListSkin& list : record->lists) {
    // The list records can hold other classes too, so the class is checked and other lists are
    // left alone.
    if (!list.window || !IsWindowVisible(list.window) || !hasClass(list.window, WC_LISTVIEWA))
      continue;
    // The flag is set before the repaint is requested, so it is already there when the paint
    // message arrives.
    list.dirty = true;
    InvalidateRect(list.window, nullptr, TRUE);
  }
}

void refreshAfterThemeChange(int windowIndex) {
  // Rendered off screen first: the paint message that follows finds needsRender cleared and just
  // copies the finished picture.
  renderFrame(windowIndex, nullptr, false);
  // Fetched after the render, as the index may no longer have a record.
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  InvalidateRect(record->window, nullptr, FALSE);
  markControlsForFreshBackground(*record);
  for (const ListSkin& list : record->lists)
    if (list.window) InvalidateRect(list.window, nullptr, TRUE);
}

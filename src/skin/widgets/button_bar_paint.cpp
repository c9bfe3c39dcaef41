// Painting of the bar: one button's layers (glass, borders, shadow, checked and pressed looks,
// picture and caption), single-button repaints and the full redraw.
#include <algorithm>
#include <utility>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/path_paint.h"
#include "skin/core/pictures.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/widgets/bar_images.h"
#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/widget_background.h"

namespace {

// The corner radius of a button at 96 dpi.
constexpr int kCornerAt96 = 5;

REAL corner() { return static_cast<REAL>(scaled(kCornerAt96)); }

constexpr COLORREF kDisabledText = 0x606060;

ARGB white(int alpha) { return argbFromColour(0xFFFFFF, static_cast<BYTE>(alpha)); }
ARGB black(int alpha) { return argbFromColour(0x000000, static_cast<BYTE>(alpha)); }

// The button's rectangle in whole pixels.
struct Box {
  REAL x, y, w, h;
};

// Each value is truncated by itself, so the layers are computed from whole pixels: 10.6 becomes
// 10.
Box boxOf(const RectF& r) {
  return {static_cast<REAL>(static_cast<int>(r.X)), static_cast<REAL>(static_cast<int>(r.Y)),
          static_cast<REAL>(static_cast<int>(r.Width)),
          static_cast<REAL>(static_cast<int>(r.Height))};
}

// A soft dark band under the button: the ring between a taller radius-8 shape and the button.
void bottomShadow(GdipGraphics& graphics, const Box& b, int centreAlpha) {
  // For a height of 40 the outer shape is 42 high and the inner one 39. Their exclusive-or leaves
  // mainly the strip of about three pixels below the inner shape, and the glow shows only there.
  GdipPath outer, inner;
  outer.create();
  inner.create();
  addRoundRect(outer, b.x, b.y, b.w - 1, b.h + 2, static_cast<REAL>(scaled(8)));
  addRoundRect(inner, b.x, b.y, b.w - 1, b.h - 1, corner());
  // Replaces whatever clip the caller set, which lets the band reach below the button's rectangle.
  // After the reset at the end, later layers are drawn without a clip.
  graphics.setClipPath(outer, Gdiplus::CombineModeReplace);
  graphics.setClipPath(inner, Gdiplus::CombineModeXor);
  fillGlow(graphics, outer, black(centreAlpha), 0.8f, white(0));
  graphics.resetClip();
}

// A dark line with a light one a pixel to its right looks engraved. At height 40 they run from 4
// to 36 below the top and fade from alpha 100 to 10.
void splitDivider(GdipGraphics& graphics, const Box& b, int splitOffset) {
  const REAL x = b.x + static_cast<REAL>(splitOffset);
  const REAL top = b.y + 0.1f * b.h, bottom = b.y + 0.9f * b.h;
  const std::pair<REAL, COLORREF> lines[] = {{x, 0x000000}, {x + 1, 0xFFFFFF}};
  for (const auto& [lineX, colour] : lines) {
    const PointF from = makePointF(lineX, top), to = makePointF(lineX, bottom);
    strokeGradientLine(graphics, from, to, from, to, argbFromColour(colour, 100),
                       argbFromColour(colour, 10));
  }
}

// Normal and hover glass; invisible at alpha 0, so nothing is drawn then.
void glassLook(GdipGraphics& graphics, const Box& b, int layout, int a) {
  if (a <= 0) return;
  // With the picture at the left, one gradient covers the whole body; other layouts get a gloss on
  // the upper half and a glow rising from the bottom.
  if (layout == kImageLeftOfCaption) {
    graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    GdipPath body;
    body.create();
    addRoundRect(body, b.x + 1, b.y + 1, b.w - 3, b.h - 3, corner());
    // The lower alpha is an integer division: at 20, the first step of a fade, the gradient runs
    // from 20 down to 2.
    fillGradient(graphics, body, makePointF(b.x + 1, b.y + 1), makePointF(b.x + 1, b.y + b.h - 2),
                 white(a), white(a / 10));
  } else {
    GdipPath tab;
    tab.create();
    addTopRoundShape(tab, b.x + 1, b.y + 1, b.w - 3,
                     static_cast<REAL>(static_cast<int>((b.h - 2) / 2)), corner());
    fillGradient(graphics, tab, makePointF(b.x + 1, b.y + 1),
                 makePointF(b.x + 1, b.y + 1 + b.h / 2), white(a), white(a / 20));
    GdipPath glow;
    glow.create();
    // The upper half of an ellipse: at height 40 it starts 26 below the top. The brush is
    // brightest at the bottom centre and clear at the rim.
    glow.addArc(b.x + 1, b.y + 0.65f * b.h, b.w - 3, 0.65f * b.h, 180, 180);
    GdipPathGradientBrush brush;
    brush.createFromPath(glow);
    brush.setCentrePoint(makePointF(b.x + b.w / 2, b.y + b.h));
    brush.setCentreColour(white(a));
    brush.setSurroundColours({white(0)});
    graphics.fillPath(brush, glow);
  }
  // Shared by both looks: the shadow, a dark border and a light one a pixel inside it, all
  // following the same alpha so that they fade together.
  bottomShadow(graphics, b, a);
  outlinePath(graphics, roundRectPath(b.x, b.y, b.w - 1, b.h - 1, corner()), black(a));
  outlinePath(graphics, roundRectPath(b.x + 1, b.y + 1, b.w - 3, b.h - 3, corner()), white(a));
}

// Pressed wins over checked: its gloss brightens towards the bottom, from 0 to 100, while the
// checked one fades from 100 to 10. Vertical bars get no shadow.
void checkedOrPressedLook(GdipGraphics& graphics, const Box& b, bool pressed, bool vertical) {
  outlinePath(graphics, roundRectPath(b.x, b.y, b.w - 1, b.h - 1, corner()), black(120));
  if (!vertical) bottomShadow(graphics, b, 250);
  outlinePath(graphics, roundRectPath(b.x + 1, b.y + 1, b.w - 3, b.h - 3, corner()), white(150));
  GdipPath gloss;
  gloss.create();
  if (pressed) {
    addTopRoundShape(gloss, b.x + 1, b.y + 1, b.w - 3, b.h - 2, corner());
    fillGradient(graphics, gloss, makePointF(b.x + 1, b.y + 1), makePointF(b.x + 1, b.y + b.h - 1),
                 white(0), white(100));
  } else {
    addRoundRect(gloss, b.x + 1, b.y + 1, b.w - 3, b.h, corner());
    fillGradient(graphics, gloss, makePointF(b.x + 1, b.y + 1), makePointF(b.x + 1, b.y + b.h + 2),
                 white(100), white(10));
  }
}

// Picks one of three ways to draw: outlined text first, then glow text once a text style was set,
// then plain text. In all three a disabled button gets the gray text colour.
void drawCaption(const ButtonBarRecord& bar, const BarButton& button, GdipGraphics& graphics,
                 const RectF& box, int alignment, int lineAlignment) {
  const TextLayout layout{FontDescription{bar.fontName, scaled(bar.fontSize), 0}, alignment,
                          lineAlignment, 0};
  if (bar.outlinedText) {
    drawHaloText(graphics, button.caption, box, button.disabled ? kDisabledText : bar.captionColour,
                 button.disabled ? 0xFFFFFF : bar.outlineColour, 1, layout);
    return;
  }
  if (bar.customFont) {
    drawGlowText(graphics, button.caption, box, button.disabled ? kDisabledText : bar.captionColour,
                 bar.outlineColour, 4, layout);
    return;
  }
  COLORREF colour = bar.plainTextColour;
  if (button.disabled) {
    colour = kDisabledText;
  } else if (bar.themeText) {
    // The mask clears the top byte that the inversion sets: 0x112233 becomes 0xEEDDCC.
    colour = ~skin.themeColour & 0xFFFFFF;
  }
  GdipFont font;
  font.create(bar.fontName, static_cast<REAL>(scaled(bar.fontSize)), 0, Gdiplus::UnitWorld);
  GdipStringFormat format;
  format.create(0, LANG_NEUTRAL);
  format.setAlign(alignment);
  format.setLineAlign(lineAlignment);
  GdipSolidBrush brush;
  brush.create(argbFromColour(colour));
  graphics.drawString(button.caption, font, brush, box, format);
}

void pictureAndCaption(const ButtonBarRecord& bar, const BarButton& button, GdipGraphics& graphics,
                       HDC dc, const Box& b) {
  // The split part is taken off the width first, so picture and caption are centred in what
  // remains. It is 0 for a button without one.
  const REAL splitW = static_cast<REAL>(button.splitPartWidth);
  RectF image, caption;
  int alignment = Gdiplus::StringAlignmentCenter, lineAlignment = Gdiplus::StringAlignmentNear;
  if (button.caption.empty()) {
    // A width of 100 with a split part of 20 gives a side of 56, placed 12 from the left edge.
    const REAL side = 0.7f * (b.w - splitW);
    image = RectF(b.x + (b.w - splitW - side) / 2, b.y + (b.h - side) / 2, side, side);
  } else if (button.layout == kImageAboveCaption) {
    // The caption's line is reserved first, and the width limits the side too. Height 80, font 12
    // and width 60 without a split part give the smaller of 54.4 and 56.
    const REAL side =
        std::min((b.h - static_cast<REAL>(scaled(bar.fontSize))) * 0.8f, b.w - splitW - 4);
    const REAL top = b.y + static_cast<REAL>(static_cast<int>(0.05f * b.h));
    image = RectF(b.x + (b.w - side - splitW) / 2, top, side, side);
    caption = RectF(b.x, top + side + 3, b.w - splitW, b.h - side);
  } else if (button.layout == kImageLeftOfCaption) {
    // At height 40 the picture is 32 wide and starts 3 from the left; the caption starts at 34 and
    // a button of 120 without a split part leaves it 81.
    const REAL side = 0.8f * b.h;
    image = RectF(b.x + 3, b.y + (b.h - side) / 2, side, side);
    caption = RectF(b.x + side + 2, b.y + 2, b.w - splitW - side - 7, b.h - 2);
    // Outlined captions keep the centred, top-aligned setting from above.
    if (!bar.outlinedText) {
      alignment = Gdiplus::StringAlignmentNear;
      lineAlignment = Gdiplus::StringAlignmentCenter;
    }
  } else {
    return;  // an unknown layout draws neither picture nor caption
  }
  drawButtonPicture(graphics, dc, {button.image, button.imageFile, button.disabled}, image);
  if (!button.caption.empty())
    drawCaption(bar, button, graphics, caption, alignment, lineAlignment);
}

// Every layer of one button on a graphics of the back buffer.
void paintButtonLayers(ButtonBarRecord& bar, int index, GdipGraphics& graphics,
                       const ButtonLook& look) {
  // The order of the layers matters: the divider lies under the glass or checked look, then come
  // picture and caption, and the split arrow ends on top.
  const BarButton& button = bar.button(index);
  const Box b = boxOf(bar.rect(index));
  const HDC dc = bar.backBuffer.get();
  if (button.splitPartWidth >= 1 && (look.hover || look.pressed || button.checked) &&
      !button.disabled)
    splitDivider(graphics, b, button.splitOffset);
  // A disabled button gets neither glass nor checked look, even if it is checked.
  if (!button.disabled) {
    if (button.checked || look.pressed) {
      checkedOrPressedLook(graphics, b, look.pressed, bar.vertical);
    } else {
      glassLook(graphics, b, button.layout, look.alpha);
    }
  }
  pictureAndCaption(bar, button, graphics, dc, b);
  if (button.splitPartWidth > 0) {
    // Without a decoded picture the arrow is left out. It is 7 by 5, starts 2 right of the divider
    // and is centred vertically: 17 below the top at height 40.
    if (const GdipBitmap* arrow = decodedPicture(SkinPicture::SplitArrow))
      graphics.drawImageRectRect(*arrow, b.x + static_cast<REAL>(button.splitOffset) + 2,
                                 b.y + static_cast<REAL>(static_cast<int>((b.h - 5) / 2)), 7, 5);
  }
}

void fillBack(const ButtonBarRecord& bar, GdipGraphics& graphics, REAL x, REAL y, REAL w, REAL h) {
  // Zero means no fill, so pure black cannot serve as a back colour.
  if (bar.backColour == 0) return;
  fillRectSolid(graphics, x, y, w, h, argbFromColour(bar.backColour, bar.backAlpha));
}

void separators(const ButtonBarRecord& bar, GdipGraphics& graphics) {
  GdipPen dark, light;
  dark.create(black(60), 1);
  light.create(white(150), 1);
  const REAL from = 4;
  for (const int s : bar.separators) {
    // addSeparator takes any index, so those without a button are skipped here.
    if (s < 1 || s > bar.count()) continue;
    const RectF& r = bar.rects[static_cast<std::size_t>(s) - 1];
    if (bar.vertical) {
      const REAL y = static_cast<REAL>(static_cast<int>(r.Y + r.Height + 3));
      const REAL to = static_cast<REAL>(bar.buttonWidth - 4);
      graphics.drawLine(dark, from, y, to, y);
      graphics.drawLine(light, from, y + 1, to, y + 1);
    } else {
      // A button at 0 with width 60 gets a dark line at 63 and a light one at 64, from 4 down to
      // the bar's button height less 4.
      const REAL x = static_cast<REAL>(static_cast<int>(r.X + r.Width + 3));
      const REAL to = static_cast<REAL>(bar.buttonHeight - 4);
      graphics.drawLine(dark, x, from, x, to);
      graphics.drawLine(light, x + 1, from, x + 1, to);
    }
  }
}

}  // namespace

// Rebuilds one button in the back buffer and copies that part to `target`, or straight to the
// window when it is null. The fades call this at each step, so the rest of the bar stays
// untouched.
void repaintBarButton(ButtonBarRecord& bar, int index, const ButtonLook& look, HDC target) {
  if (!bar.valid(index)) return;
  if (!bar.backBuffer) {
    // Nothing painted yet: the whole bar comes at the next WM_PAINT.
    bar.needsFullRedraw = true;
    InvalidateRect(bar.host, nullptr, FALSE);
    return;
  }
  const Box b = boxOf(bar.rect(index));
  // Hidden buttons have a zero size and end here.
  if (b.w <= 0 || b.h <= 0) return;
  const int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
  // Three extra rows take in the shadow, which reaches below the button.
  const int w = static_cast<int>(b.w), h = static_cast<int>(b.h) + 3;
  // The layers are translucent: without restoring the background first, each repaint would add to
  // the last one and the button would grow denser.
  restoreWidgetBackground(bar.host, bar.backBuffer.get(), RECT{x, y, x + w, y + h});
  {
    // The block ends the surface before BitBlt reads the buffer.
    DcSurface surface(bar.backBuffer.get());
    GdipGraphics& graphics = surface.graphics();
    fillBack(bar, graphics, b.x, b.y, b.w, b.h + 3);
    graphics.setClipRect(b.x, b.y, b.w, b.h);
    paintButtonLayers(bar, index, graphics, look);
  }
  if (target) {
    BitBlt(target, x, y, w, h, bar.backBuffer.get(), x, y, SRCCOPY);
  } else {
    const WindowDc dc(bar.host);
    BitBlt(dc.get(), x, y, w, h, bar.backBuffer.get(), x, y, SRCCOPY);
  }
}

// Builds a new back buffer from the background behind the bar, draws everything into it and copies
// it to `dc`. Buttons get the default look, so a hover highlight is not carried over.
void fullRedrawBar(ButtonBarRecord& bar, HDC dc) {
  RECT client{};
  GetClientRect(bar.host, &client);
  const int w = client.right, h = client.bottom;
  bar.backBuffer.reset();
  bar.backBuffer = captureWidgetBackground(bar.host, RECT{0, 0, w, h});
  // Leaves the buffer empty, which makes the next WM_PAINT try a full redraw again.
  if (!bar.backBuffer) return;
  {
    DcSurface surface(bar.backBuffer.get());
    GdipGraphics& graphics = surface.graphics();
    fillBack(bar, graphics, 0, 0, static_cast<REAL>(w), static_cast<REAL>(h));
    // Drawn only here; single-button repaints do not draw them.
    separators(bar, graphics);
    for (int i = 1; i <= bar.count(); ++i) {
      if (!bar.button(i).hidden) paintButtonLayers(bar, i, graphics, {});
    }
  }
  presentControl(bar.host, bar.backBuffer.get());
  BitBlt(dc, 0, 0, w, h, bar.backBuffer.get(), 0, 0, SRCCOPY);
  // Cleared only after the copy, so a redraw that failed early does not count as done.
  bar.needsFullRedraw = false;
}

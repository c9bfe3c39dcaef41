// Composition of a panel: skin background, shadow, picture, dividers, wash, items and border, in
// that order, into the panel's back buffer.
#include <initializer_list>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/picture_placement.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/widgets/panel_record.h"
#include "skin/widgets/widget_background.h"

namespace {

// Builds the image of a panel off screen and copies it to its host. paintPanel and
// repaintPanelAreas both go through composeAndPublish, which composes the whole panel each time;
// they differ only in how much is copied out. compose works out the inner rectangle once and turns
// it into one path, which shadow, picture and wash share. The steps draw through the same
// GdipGraphics, and those that set a clip reset it, so the next step starts unclipped. The
// animation players get the new buffer last.
bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The panel's outline on (x, y, w, h); the divider shapes have none.
void addShape(GdipPath& path, int shape, REAL x, REAL y, REAL w, REAL h, int radius) {
  switch (shape) {
    case kPanelRoundRect:
      addRoundRect(path, x, y, w, h, static_cast<REAL>(radius));
      break;
    case kPanelEllipse:
      path.addEllipse(x, y, w, h);
      break;
    case kPanelRectangle:
      path.addRectangle(x, y, w, h);
      break;
    default:
      break;
  }
}

// Fills a gradient over the whole w by h client area, not over the panel's own shape. The clip
// then decides which part of it shows as the shadow.
void shadow(const PanelRecord& panel, GdipGraphics& graphics, const GdipPath& shape, REAL w,
            REAL h) {
  // The same scaled depth that compose gives panelRectangle, so a one-sided clip covers exactly
  // the strip the panel leaves free: with h = 100 and d = 6 the panel ends at 94 and the bottom
  // strip runs from 94 to 100.
  const REAL d = static_cast<REAL>(scaled(panel.radius));
  graphics.setCompositingQuality(Gdiplus::CompositingQualityGammaCorrected);
  GdipPath outline;
  outline.create();
  if (panel.shape == kPanelEllipse) {
    outline.addEllipse(0, 0, w, h);
  } else {
    addRoundRect(outline, 0, 0, w, h, 2 * d);
  }
  GdipPathGradientBrush brush;
  brush.createFromPath(outline);
  brush.setCentrePoint(makePointF(0.5f * w, 0.6f * h));
  // The centre colour holds over the outline scaled about the centre point, and the fade takes the
  // rest. Across the width that is 10 pixels on each side; with the centre at 0.6 h it is 12
  // pixels at the top and 8 at the bottom.
  brush.setFocusScales((w - 20) / w, (h - 20) / h);
  brush.setCentreColour(argbFromColour(panel.shadowColour, panel.shadowAlpha));
  brush.setSurroundColours({argbFromColour(0, 0)});
  switch (panel.shadowSides) {
    case kShadowTop:
      graphics.setClipRect(0, 0, w, d);
      break;
    case kShadowBottom:
      graphics.setClipRect(0, h - d, w, d);
      break;
    case kShadowLeft:
      graphics.setClipRect(0, 0, d, h);
      break;
    case kShadowRight:
      graphics.setClipRect(w - d, 0, d, h);
      break;
    case kShadowAll:
      graphics.setClipPath(outline);
      // Xor keeps what lies in only one of the two paths. The panel lies inside the outline, so a
      // ring around it remains and the background under a translucent wash is not darkened.
      graphics.setClipPath(shape, Gdiplus::CombineModeXor);
      break;
    default:
      break;
  }
  graphics.fillPath(brush, outline);
  graphics.resetClip();
}

void picture(const PanelRecord& panel, GdipGraphics& graphics, const GdipPath& shape,
             const RECT& area) {
  if (panel.picture.empty() || !(panel.shape == kPanelRectangle || panel.shape == kPanelRoundRect ||
                                 panel.shape == kPanelEllipse))
    return;
  const GdipBitmap* decoded = decodedPicture(panel.picture);
  if (!decoded) return;
  // Clipping to the shape keeps the picture inside rounded corners or the ellipse in whatever way
  // pictureMode places it.
  graphics.setClipPath(shape);
  placePicture(graphics, *decoded, panel.pictureMode, area);
  graphics.resetClip();
}

// Draws a coloured line with a white one directly above it or to its left, both translucent.
void dividers(const PanelRecord& panel, GdipGraphics& graphics, int w, int h) {
  const bool horizontal = panel.shape == kPanelHorizontalDivider;
  if (!horizontal && panel.shape != kPanelVerticalDivider) return;
  GdipPen line, light;
  line.create(argbFromColour(panel.dividerColour, 120), 1);
  light.create(argbFromColour(0xFFFFFF, horizontal ? 100 : 120), 1);
  const REAL W = static_cast<REAL>(w), H = static_cast<REAL>(h);
  if (horizontal) {
    // Integer halving keeps the line on a whole pixel: h = 25 gives y = 12, the light line at 11
    // and a clip from 10 to 14.
    const REAL y = static_cast<REAL>(h / 2);
    graphics.setClipRect(0, y - 2, W, 4);
    graphics.drawLine(line, 0, y, W, y);
    graphics.drawLine(light, 0, y - 1, W, y - 1);
  } else {
    const REAL x = static_cast<REAL>(w / 2);
    graphics.setClipRect(x - 2, 0, 4, H);
    graphics.drawLine(line, x, 0, x, H);
    graphics.drawLine(light, x - 1, 0, x - 1, H);
  }
  graphics.resetClip();
}

// Styles 1, 2 and 6 run from top to bottom, 3, 4 and 5 from left to right. Styles 2 and 4 swap the
// two colours, and any value outside 1 to 6 means no wash.
void wash(const PanelRecord& panel, GdipGraphics& graphics, const GdipPath& shape) {
  if (panel.washStyle < 1 || panel.washStyle > 6) return;
  const RectF b = shape.worldBounds();
  // Divider shapes and an empty panel rectangle leave the path empty, and a gradient needs a line
  // of some length.
  if (b.Width <= 0 || b.Height <= 0) return;
  const ARGB first = argbFromColour(panel.washColour1, panel.washAlpha1);
  const ARGB second = argbFromColour(panel.washColour2, panel.washAlpha2);
  const bool vertical = panel.washStyle == 1 || panel.washStyle == 2 || panel.washStyle == 6;
  const bool reversed = panel.washStyle == 2 || panel.washStyle == 4;
  const PointF from = vertical ? makePointF(0, b.Y) : makePointF(b.X, 0);
  const PointF to = vertical ? makePointF(0, b.Y + b.Height) : makePointF(b.X + b.Width, 0);
  GdipLinearGradientBrush brush;
  brush.create(from, to, reversed ? second : first, reversed ? first : second);
  // Styles 5 and 6 start and end in the first colour and come halfway to the second in the middle.
  if (panel.washStyle >= 5) brush.setLinearBlend(0.5f, 0.5f);
  graphics.fillPath(brush, shape);
}

// Stretches the picture to the item's box. No clip is set here, so an image may reach beyond the
// panel's shape.
void imageItem(GdipGraphics& graphics, const PanelImage& item) {
  const GdipBitmap* image = decodedPicture(item.picture);
  if (!image) return;
  graphics.drawImageRectRect(*image, static_cast<REAL>(item.x), static_cast<REAL>(item.y),
                             static_cast<REAL>(item.width), static_cast<REAL>(item.height));
}

// Halo wins when both halo and glow are set. Trimming takes effect only for plain text.
void textItem(GdipGraphics& graphics, const PanelText& item) {
  const RectF rect(static_cast<REAL>(item.rect.left), static_cast<REAL>(item.rect.top),
                   static_cast<REAL>(rectWidth(item.rect)),
                   static_cast<REAL>(rectHeight(item.rect)));
  constexpr int kLineLimit = 0x2000, kNoWrap = 0x1000, kEllipsisCharacter = 3;
  const int flags = kLineLimit | (item.wrap ? 0 : kNoWrap);
  const TextLayout layout{item.font, item.alignment, item.lineAlignment, flags};
  if (item.halo) {
    drawHaloText(graphics, item.text, rect, item.colour, item.effectColour, 1, layout);
  } else if (item.glow) {
    drawGlowText(graphics, item.text, rect, item.colour, item.effectColour, 4, layout);
  } else {
    GdipFont font;
    // World units make the size a count of the surface's own units, not of points.
    font.create(item.font.face, static_cast<REAL>(item.font.size), item.font.style,
                Gdiplus::UnitWorld);
    GdipStringFormat format;
    format.create(flags, LANG_NEUTRAL);
    format.setAlign(item.alignment);
    format.setLineAlign(item.lineAlignment);
    if (item.trimming) format.setTrimming(kEllipsisCharacter);
    GdipSolidBrush brush;
    brush.create(argbFromColour(item.colour));
    graphics.drawString(item.text, font, brush, rect, format);
  }
}

void borderLines(const PanelRecord& panel, GdipGraphics& graphics, const RECT& area) {
  if (!panel.border || isEmpty(area)) return;
  const REAL x = static_cast<REAL>(area.left), y = static_cast<REAL>(area.top);
  const REAL w = static_cast<REAL>(rectWidth(area)), h = static_cast<REAL>(rectHeight(area));
  GdipPath outer, inner;
  outer.create();
  inner.create();
  // The one-pixel pen needs paths that end inside the area: with left 0 and w = 100 the dark
  // outline runs from 0 to 99 and the light one from 1 to 98, directly inside it.
  addShape(outer, panel.shape, x, y, w - 1, h - 1, scaled(panel.radius));
  addShape(inner, panel.shape, x + 1, y + 1, w - 3, h - 3, scaled(panel.radius));
  GdipPen dark, light;
  dark.create(argbFromColour(panel.borderColour, panel.borderAlpha), 1);
  light.create(argbFromColour(0xFFFFFF, 120), 1);
  graphics.drawPath(dark, outer);
  graphics.drawPath(light, inner);
}

// Steps 1 to 8 of a full paint: a fresh back buffer holding the whole panel.
void compose(PanelRecord& panel, int w, int h) {
  // The property still names the old DC, which the next line releases, so it is cleared first and
  // written again once the new buffer is there.
  writeProp(panel.host, prop::kWidgetBackgroundDc, 0);
  panel.backBuffer.reset();
  // A fresh capture each time keeps the translucent layers from piling up on the previous paint.
  panel.backBuffer = captureWidgetBackground(panel.host, RECT{0, 0, w, h});
  writeProp(panel.host, prop::kWidgetBackgroundDc,
            reinterpret_cast<LONG_PTR>(panel.backBuffer.get()));
  if (!panel.backBuffer) return;
  // The surface lives until compose returns, so drawing has ended before publish copies the
  // buffer.
  DcSurface surface(panel.backBuffer.get());
  GdipGraphics& graphics = surface.graphics();
  const RECT area = panelRectangle(panel.shadowSides, scaled(panel.radius), w, h);
  GdipPath shape;
  shape.create();
  if (!isEmpty(area))
    addShape(shape, panel.shape, static_cast<REAL>(area.left), static_cast<REAL>(area.top),
             static_cast<REAL>(rectWidth(area)), static_cast<REAL>(rectHeight(area)),
             scaled(panel.radius));
  if (panel.shadowSides != kShadowNone)
    shadow(panel, graphics, shape, static_cast<REAL>(w), static_cast<REAL>(h));
  if (!isEmpty(area)) picture(panel, graphics, shape, area);
  dividers(panel, graphics, w, h);
  wash(panel, graphics, shape);
  for (const PanelImage& item : panel.images) imageItem(graphics, item);
  for (const PanelText& item : panel.texts) textItem(graphics, item);
  borderLines(panel, graphics, area);
}

// Hands over the complete buffer first, then copies the areas. Buffer and client area share
// coordinates, so each rectangle is both source and destination.
void publish(PanelRecord& panel, HDC dc, std::initializer_list<RECT> areas) {
  presentControl(panel.host, panel.backBuffer.get());
  const ClippedTarget target(panel.host, dc);
  if (!target.get()) return;
  for (const RECT& r : areas)
    BitBlt(target.get(), r.left, r.top, rectWidth(r), rectHeight(r), panel.backBuffer.get(), r.left,
           r.top, SRCCOPY);
}

void composeAndPublish(PanelRecord& panel, HDC dc, std::initializer_list<RECT> areas, bool whole) {
  RECT client{};
  GetClientRect(panel.host, &client);
  compose(panel, client.right, client.bottom);
  // WM_PAINT copies the kept buffer by this size when nothing has to be composed again.
  panel.clientWidth = client.right;
  panel.clientHeight = client.bottom;
  if (!panel.backBuffer) return;
  if (whole) {
    publish(panel, dc, {client});
  } else {
    publish(panel, dc, areas);
  }
  // compose replaced the DC the players knew, so each one needs the new one even if only some
  // areas were shown.
  for (PanelAnimation& animation : panel.animations) {
    if (animation.player) animation.player->panelRepainted(panel.backBuffer.get());
  }
}

}  // namespace

// With depth 6 in 200 x 100, a shadow on all sides gives (6, 6, 194, 94). A client area too small
// for the depth gives right < left, which isEmpty catches.
RECT panelRectangle(int shadowSides, int radius, int w, int h) {
  const int d = radius;
  switch (shadowSides) {
    case kShadowNone:
      return RECT{0, 0, w, h};
    case kShadowAll:
      return RECT{d, d, w - d, h - d};
    case kShadowTop:
      return RECT{0, d, w, h};
    case kShadowBottom:
      return RECT{0, 0, w, h - d};
    case kShadowLeft:
      return RECT{d, 0, w, h};
    case kShadowRight:
      return RECT{0, 0, w - d, h};
    default:
      return RECT{};
  }
}

void paintPanel(PanelRecord& panel, HDC dc) { composeAndPublish(panel, dc, {}, true); }

// Items may overlap, so the panel is composed in full and only the copying is limited to the
// areas.
void repaintPanelAreas(PanelRecord& panel, std::initializer_list<RECT> areas) {
  composeAndPublish(panel, nullptr, areas, false);
}

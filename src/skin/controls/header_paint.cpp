// The painter of headers: one gradient band per column, the divider, the icon and the text.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/controls/control_common.h"
#include "skin/controls/control_paint.h"
#include "skin/controls/header_skin.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/font_description.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/kept_paint.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// What the painter needs of one column.
struct Column {
  int index = 0;  // one-based
  RECT rect{};
  // Width of the band to fill. It exceeds the width of `rect` when the last column is stretched to
  // the list view's edge.
  int paintedWidth = 0;
  char text[260] = {};
  int format = 0;
  int image = -1;  // in the header's image list, with HDF_IMAGE
  // ImageList_GetIcon creates a new icon that its caller must destroy, so the column holds it for
  // as long as it is drawn.
  GdiIcon icon;
};

// The state a paint shows, copied from the record.
struct HeaderLook {
  bool buttons = false;
  bool hovered = false;
  // This and pressedItem are compared with Column::index, which starts at 1, so 0 matches no
  // column.
  int hotItem = 0;
  int pressedItem = 0;
  FontDescription font;
  HIMAGELIST images = nullptr;
};

// The text tools of one paint, made once for all its columns.
struct HeaderText {
  GdipFont font;
  GdipStringFormat format;
  GdipStringFormat measuring;
  GdipSolidBrush black;

  explicit HeaderText(const FontDescription& description) {
    font.create(description.face, static_cast<REAL>(description.size), description.style,
                Gdiplus::UnitPixel);
    // Keeps the text on one line; with the trimming below, text wider than its layout ends in an
    // ellipsis.
    format.create(Gdiplus::StringFormatFlagsNoWrap);
    format.setTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    measuring.create();
    black.create(argbFromColour(0, 255));
  }
  // Width of the text in one line, rounded down plus 1.
  int width(GdipGraphics& graphics, std::string_view text) {
    RectF bounds;
    // An empty layout rectangle sets no limit, so the full width comes back even when the text
    // will be trimmed later. Bounds of 41.0 and 41.7 both give 42.
    graphics.measureString(text, font, makeRectF(0, 0, 0, 0), measuring, bounds);
    return static_cast<int>(bounds.Width) + 1;
  }
};

void fillBand(GdipGraphics& graphics, REAL width, REAL height, ARGB top, ARGB bottom) {
  // A gradient needs two different end points, which a height of zero would not give.
  if (height <= 0) return;
  GdipLinearGradientBrush brush;
  if (brush.create(PointF(0, 0), PointF(0, height), top, bottom))
    graphics.fillRectangle(brush, 0, 0, width, height);
}

void drawDivider(GdipGraphics& graphics, REAL x, REAL height) {
  if (height <= 0) return;
  GdipLinearGradientBrush gradient;
  if (!gradient.create(PointF(0, 0), PointF(0, height), argbFromColour(0, 60),
                       argbFromColour(0xFFFFFF, 50)))
    return;
  GdipPen pen;
  pen.createFromBrush(gradient, 1);
  graphics.drawLine(pen, x, 0, x, height);
}

// Left of the icon and text, by the column's alignment; a text too wide starts at the margin.
int textStart(int format, int margin, int iconWidth, int textWidth, int width) {
  // With width 100, margin 6, icon 16 and text 40, the sum 62 fits: right alignment gives 100 - 16
  // - 40 = 44, centring gives (100 - 16 - 6 - 40) / 2 = 19, and left gives 6. With text 80 the sum
  // is 102, so every alignment starts at 6 and the beginning of the text stays visible.
  if (format & HDF_RIGHT)
    return iconWidth + margin + textWidth >= width ? margin : width - iconWidth - textWidth;
  if (format & HDF_CENTER)
    return iconWidth + margin + textWidth >= width ? margin
                                                   : (width - iconWidth - margin - textWidth) / 2;
  return margin;
}

void drawColumnText(GdipGraphics& graphics, const Column& column, HeaderText& text, int margin,
                    int height) {
  const int width = rectWidth(column.rect);
  int iconWidth = 0, iconHeight = 0;
  GdipBitmap icon;
  // An icon that cannot be converted counts as none: its width stays 0 and the text takes its
  // place.
  if (column.icon && icon.createFromHicon(column.icon.get())) {
    iconWidth = static_cast<int>(icon.width());
    iconHeight = static_cast<int>(icon.height());
  }
  const int textWidth = column.text[0] ? text.width(graphics, column.text) : 0;
  const int x = textStart(column.format, margin, iconWidth, textWidth, width);
  if (iconWidth > 0)
    graphics.drawImageRectRect(icon, static_cast<REAL>(x),
                               static_cast<REAL>((height - iconHeight) / 2),
                               static_cast<REAL>(iconWidth), static_cast<REAL>(iconHeight));
  if (!column.text[0]) return;
  // The layout leaves a margin at both ends: in a left-aligned column of width 100 with margin 6
  // and icon 16 it starts at 22, is 72 wide and ends at 94. Wider text is cut there with an
  // ellipsis.
  graphics.drawString(
      column.text, text.font, text.black,
      makeRectF(static_cast<REAL>(iconWidth + x), 0,
                static_cast<REAL>(width - iconWidth - 2 * margin), static_cast<REAL>(height)),
      text.format);
}

// Everything a column shows besides its background: the kept image of an unchanged column is
// taken instead of drawing it again (repaints asked by the system mostly find nothing changed).
std::string columnKey(const Column& column, const HeaderLook& look, int margin) {
  const bool hot = look.hovered && column.index == look.hotItem;
  const bool pressed = column.index == look.pressedItem;
  const bool icon = (column.format & HDF_IMAGE) && look.images;
  // A value that changes what paintColumn draws must be part of this key, or the kept image would
  // be shown with the old look. The separators keep numbers apart, so that format 1 with width 23
  // does not read like format 12 with width 3; the three flags are one digit each and need none.
  // The painted width and the height are not here because paintKept receives them beside the key.
  return std::string(column.text) + '\n' + std::to_string(column.format) + ' ' +
         std::to_string(rectWidth(column.rect)) + ' ' + std::to_string(margin) + ' ' +
         std::to_string(look.buttons) + std::to_string(hot) + std::to_string(pressed) + ' ' +
         std::to_string(skin.accentColour) + ' ' + std::to_string(washColour()) + ' ' +
         look.font.face + ' ' + std::to_string(look.font.size) + ' ' +
         std::to_string(look.font.style) + ' ' +
         (icon ? std::to_string(reinterpret_cast<std::uintptr_t>(look.images)) + ' ' +
                     std::to_string(column.image)
               : std::string("-"));
}

// `text` is made by the first column that is drawn, not taken from its kept image.
void paintColumn(HWND header, HDC dc, const Column& column, const HeaderLook& look,
                 std::optional<HeaderText>& text, int margin) {
  const int left = column.rect.left, top = column.rect.top;
  const int width = rectWidth(column.rect), height = rectHeight(column.rect);
  // A column dragged to zero width has nothing to paint, and no image is captured for it.
  if (column.paintedWidth <= 0 || height <= 0) return;
  RegisteredDc image =
      captureBackground(header, RECT{left, top, left + column.paintedWidth, top + height});
  if (!image) return;
  // Each column has its own kept image, told apart by its one-based index. The lambda draws only
  // when that image cannot be used; either way `image` holds the finished column for the copy
  // below.
  paintKept(header, kKeptHeaderColumn + column.index, image.get(), column.paintedWidth, height,
            columnKey(column, look, margin), [&] {
              if (!text) text.emplace(look.font);
              const REAL painted = static_cast<REAL>(column.paintedWidth),
                         h = static_cast<REAL>(height), w = static_cast<REAL>(width);
              const ARGB accent60 = argbFromColour(skin.accentColour, 60);
              DcSurface surface(image.get());
              GdipGraphics& graphics = surface.graphics();
              // The wash goes down first because the bands, the divider and the text are blended
              // over it.
              washRect(graphics, 0, 0, painted, h);
              if (look.buttons) {
                fillBand(graphics, painted, h, argbFromColour(0xFFFFFF, 80),
                         argbFromColour(skin.accentColour, 120));
                // The hot and pressed bands cover only the column's own width, the base band all
                // of the painted width. For a last column 80 wide painted to 200, the remaining
                // 120 pixels keep the plain look. A column both hot and pressed gets both bands,
                // the pressed one on top.
                if (look.hovered && column.index == look.hotItem)
                  fillBand(graphics, w, h, accent60, argbFromColour(0, 30));
                if (column.index == look.pressedItem)
                  fillBand(graphics, w, h, argbFromColour(0, 30), argbFromColour(0xFFFFFF, 120));
              } else {
                fillBand(graphics, painted, h, accent60, argbFromColour(skin.accentColour, 10));
              }
              // Placed at the column's true right edge, where it is resized, even when the band
              // goes on beyond it.
              drawDivider(graphics, w - 1, h);
              drawColumnText(graphics, column, *text, margin, height);
            });
  BitBlt(dc, left, top, column.paintedWidth, height, image.get(), 0, 0, SRCCOPY);
}

// The right edge the last column's band reaches: the list view's client width when the columns
// end before it.
int lastColumnRight(HWND header, const RECT& last) {
  const HWND parent = GetParent(header);
  // Only a list view has an area beside the columns to fill. In one with a client width of 300,
  // columns ending at 220 are painted to 300, while columns ending at 350 keep 350.
  if (!hasClass(parent, WC_LISTVIEWA)) return last.right;
  RECT client{};
  GetClientRect(parent, &client);
  return last.right < client.right ? client.right : last.right;
}

}  // namespace

// Draws the header column by column into the DC and then hands the result to the window's
// composite. The look is copied from the record once, so all columns of a paint show the same
// state. Each column's place, text, format and image are asked from the header itself, and
// paintColumn decides between the kept image and a new drawing. Without columns only the final
// presentControl takes place.
void paintHeader(HWND header, HDC dc) {
  const auto ref = controlRef(header, &SkinWindowRecord::headers);
  if (!ref) return;
  HeaderLook look{ref.record->buttonsStyle, ref.record->hovered, ref.record->hotItem,
                  ref.record->pressedItem,  ref.record->font,    ref.record->imageList};
  // A header has no children: the clip leaves the DC as it is.
  const ClippedTarget target(header, dc);
  // Drawing goes through the clipped target from here on, so `target` must live until the header
  // has been presented.
  dc = target.get();
  if (!dc) return;
  const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  const int margin = static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0));
  std::optional<HeaderText> text;
  // The loop counts from 1 to match the hot and pressed items; the header's messages count from 0,
  // hence i - 1 in the calls.
  for (int i = 1; i <= count; ++i) {
    Column column;
    column.index = i;
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i - 1),
                 reinterpret_cast<LPARAM>(&column.rect));
    HDITEMA item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE;
    item.pszText = column.text;
    // Counts characters, which equals the byte size because the buffer holds char. The limit of
    // 260 includes the terminating zero.
    item.cchTextMax = sizeof column.text;
    if (!SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i - 1),
                      reinterpret_cast<LPARAM>(&item)))
      column.text[0] = '\0';
    column.format = item.fmt;
    column.image = item.iImage;
    // The image index means something only with HDF_IMAGE; without the flag or an image list, the
    // column keeps an empty icon.
    if ((item.fmt & HDF_IMAGE) && look.images)
      column.icon.reset(ImageList_GetIcon(look.images, item.iImage, ILD_TRANSPARENT));
    // Only the last column may be stretched; the others end where the next one begins.
    const int right = i == count ? lastColumnRight(header, column.rect) : column.rect.right;
    column.paintedWidth = right - column.rect.left;
    paintColumn(header, dc, column, look, text, margin);
  }
  presentControl(header, dc);
}

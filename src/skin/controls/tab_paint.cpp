// The tab control's skin: the page frame, one rounded tab per item on the strip's side, and the
// frame opened under the selected tab.
#include <windows.h>
#include <commctrl.h>

#include "skin/controls/container_paint.h"
#include "skin/controls/control_common.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/path_paint.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

// The three helpers differ only in colour; alpha runs from 0, invisible, to 255, opaque.
constexpr ARGB white(BYTE alpha) { return argbFromColour(0xFFFFFF, alpha); }
constexpr ARGB black(BYTE alpha) { return argbFromColour(0x000000, alpha); }
ARGB accent(BYTE alpha) { return argbFromColour(skin.accentColour, alpha); }

// Used in tabShape as the side of the box around each arc, so those corners curve with half of it,
// 2.5 pixels, as their radius.
constexpr REAL kTabRadius = 5;

int tabSide(HWND tab) {
  // TCS_RIGHT and TCS_BOTTOM share one bit, so its meaning depends on TCS_VERTICAL: with it the
  // strip is on the right, without it at the bottom.
  const bool vertical = styleHas(tab, TCS_VERTICAL), right = styleHas(tab, TCS_RIGHT);
  if (vertical && right) return kTabRight;
  if (right) return kTabBottom;
  if (vertical) return kTabLeft;
  return kTabTop;
}

// Tells along which axis a tab's depth is measured: its height here, its width for strips at the
// left or right.
bool horizontalStrip(int side) { return side == kTabTop || side == kTabBottom; }

// The tab control's own record and whether a fill of it is laid on the tabs: it has a fill
// colour and its parent is not a container that fills already.
struct TabFill {
  // Set even when the fill is not used, because paintTab also takes the tab's font from it; null
  // when the control has no record.
  const ContainerSkin* record = nullptr;
  bool used = false;
};

TabFill tabFill(HWND tab) {
  TabFill fill;
  SkinWindowRecord* owner = ownerRecordOf(tab);
  if (!owner) return fill;
  fill.record = recordAt(owner->containers, findRecord(owner->containers, tab));
  // A fill colour of 0 means no fill, so black cannot be chosen as one. A parent that is itself a
  // registered container turns the tab's own fill off.
  fill.used =
      fill.record && fill.record->fillColour != 0 && !findRecord(owner->containers, GetParent(tab));
  return fill;
}

// An open tab outline, rounded at the two corners away from the page.
GdipPath tabShape(int side, REAL x, REAL y, REAL w, REAL h) {
  GdipPath path;
  path.create();
  const REAL r = kTabRadius;
  // The three sides drawn here start and end at the page edge and stay unclosed: an outline leaves
  // that edge open, while a fill closes it by itself. GDI+ joins the end of each piece to the
  // start of the next with a straight line.
  switch (side) {
    case kTabBottom:
      path.addLine(x, y, x, y + h - r);
      path.addArc(x, y + h - r, r, r, 180, -90);
      path.addLine(x + r, y + h, x + w - r, y + h);
      path.addArc(x + w - r, y + h - r, r, r, 90, -90);
      path.addLine(x + w, y + h - r, x + w, y);
      break;
    case kTabLeft:
      path.addLine(x + w, y, x + r, y);
      // A negative sweep turns counterclockwise, here from the top of the arc's box to its left,
      // which continues the walk from the page edge round the outer side.
      path.addArc(x, y, r, r, 270, -90);
      path.addLine(x, y + r, x, y + h - r);
      path.addArc(x, y + h - r, r, r, 180, -90);
      path.addLine(x + r, y + h, x + w, y + h);
      break;
    case kTabRight:
      path.addLine(x, y, x + w - r, y);
      path.addArc(x + w - r, y, r, r, 270, 90);
      path.addLine(x + w, y + r, x + w, y + h - r);
      path.addArc(x + w - r, y + h - r, r, r, 0, 90);
      path.addLine(x + w - r, y + h, x, y + h);
      break;
    default:
      addTopRoundShape(path, x, y, w, h, r);
      break;
  }
  return path;
}

// The outer end and the page end of a tab, across the strip.
struct DepthLine {
  PointF outer, page;
};

// Gives the two ends of the gradients in paintTab. Only the axis across the strip varies: a bottom
// tab at (10, 100), 20 high, runs from the outer point (10, 120) to the page point (10, 100).
DepthLine depthLine(int side, REAL x, REAL y, REAL w, REAL h) {
  switch (side) {
    case kTabBottom:
      return {makePointF(x, y + h), makePointF(x, y)};
    case kTabLeft:
      return {makePointF(x, y), makePointF(x + w, y)};
    case kTabRight:
      return {makePointF(x + w, y), makePointF(x, y)};
    default:
      return {makePointF(x, y), makePointF(x, y + h)};
  }
}

// The inner outline of a selected tab: one pixel in from its three outer edges.
GdipPath innerTabShape(int side, REAL x, REAL y, REAL w, REAL h) {
  // The page side is not moved in, so the size across the strip shrinks by 1 and the other by 2: a
  // left tab of 30 x 20 at (0, 0) gives 29 x 18 at (1, 1), still ending at 30.
  switch (side) {
    case kTabBottom:
      return tabShape(side, x + 1, y, w - 2, h - 1);
    case kTabLeft:
      return tabShape(side, x + 1, y + 1, w - 1, h - 2);
    case kTabRight:
      return tabShape(side, x, y + 1, w - 1, h - 2);
    default:
      return tabShape(side, x + 1, y + 1, w - 2, h - 1);
  }
}

Text tabText(HWND tab, int item) {
  char buffer[256] = {};
  TCITEMA info{};
  info.mask = TCIF_TEXT | TCIF_IMAGE;
  info.pszText = buffer;
  // One less than the zeroed buffer, so a terminator remains even if all 255 characters are
  // written.
  info.cchTextMax = 255;
  if (!SendMessageA(tab, TCM_GETITEMA, item, reinterpret_cast<LPARAM>(&info))) return {};
  return buffer;
}

}  // namespace

// Works in two ways: with a DC it draws the tab at its place in the control, and without one it
// captures the background behind the tab, draws there and copies the result to the window itself.
void paintTab(HWND tab, HDC dc, int item, bool selected, int side) {
  RECT place{};
  if (!SendMessageA(tab, TCM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&place))) return;
  const TabFill fill = tabFill(tab);
  RegisteredDc own;
  if (!dc) {
    own = captureBackground(tab, place);
    if (!own) return;
    dc = own.get();
  }
  // On its own capture the tab is drawn at the capture's origin.
  const REAL x = own ? 0 : static_cast<REAL>(place.left),
             y = own ? 0 : static_cast<REAL>(place.top);
  const REAL w = static_cast<REAL>(rectWidth(place)), h = static_cast<REAL>(rectHeight(place));
  {
    // The block ends the GDI+ surface before the BitBlt below reads the same DC.
    DcSurface surface(dc);
    GdipGraphics& graphics = surface.graphics();
    // Outlines cover the pixel at their right and bottom ends, so a tab 80 wide is drawn 79 wide
    // to stay inside its rectangle.
    const GdipPath shape = tabShape(side, x, y, w - 1, h - 1);
    const DepthLine depth = depthLine(side, x, y, w - 1, h - 1);
    const ARGB fillColour =
        fill.used ? argbFromColour(fill.record->fillColour, fill.record->fillAlpha) : 0;
    if (!selected) {
      fillSolid(graphics, shape, white(80));
      if (fill.used) {
        // Equal colours at both ends make this an even tint over the white wash.
        fillGradient(graphics, shape, depth.outer, depth.page, fillColour, fillColour);
      } else {
        fillGradient(graphics, shape, depth.outer, depth.page, white(80), accent(10));
      }
      outlinePath(graphics, shape, black(70));
    } else {
      // A selected tab gets no white wash first. Its own fill is used on a top strip only; the
      // other sides fade to full transparency at the page end, so the tab runs into the page.
      if (side == kTabTop && fill.used) {
        fillGradient(graphics, shape, depth.outer, depth.page, fillColour, fillColour);
      } else if (side == kTabTop) {
        fillGradient(graphics, shape, depth.outer, depth.page, white(150), white(0));
      } else if (side == kTabLeft) {
        fillGradient(graphics, shape, depth.outer, depth.page, white(200), accent(0));
      } else {
        fillGradient(graphics, shape, depth.outer, depth.page, white(200), white(0));
      }
      outlinePath(graphics, shape, black(120));
      outlinePath(graphics, innerTabShape(side, x, y, w - 1, h - 1), white(120));
    }
    FontDescription font;
    if (fill.record) font = fill.record->font;
    // Tabs at the left or right are tall and narrow, so their text runs downwards.
    const int flags = horizontalStrip(side) ? Gdiplus::StringFormatFlagsMeasureTrailingSpaces
                                            : Gdiplus::StringFormatFlagsDirectionVertical;
    drawPlainText(graphics, tabText(tab, item), makeRectF(x, y + 3, w, h - 2),
                  argbFromColour(static_cast<COLORREF>(readProp(tab, prop::kTextColour))),
                  TextLayout{font, 1, 1, flags});
  }
  if (own) {
    WindowDc target(tab);
    BitBlt(target.get(), place.left, place.top, rectWidth(place), rectHeight(place), own.get(), 0,
           0, SRCCOPY);
  }
}

void paintTabControl(HWND tab, HDC dc) {
  RECT client{};
  GetClientRect(tab, &client);
  const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
  const int selection = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
  const int rows = static_cast<int>(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0));
  RECT selected{};
  // Without a selection the rectangle stays empty, which makes the band 0 and lets the page frame
  // take nearly the whole client area.
  const bool hasSelection = selection >= 0 && SendMessageA(tab, TCM_GETITEMRECT, selection,
                                                           reinterpret_cast<LPARAM>(&selected));
  const int side = tabSide(tab);
  // The depth of the whole strip, taking all rows to be as deep as the selected tab: two rows of
  // 22 pixels give 44, and on a top strip the page starts at 45.
  const int band =
      (horizontalStrip(side) ? rectHeight(selected) : rectWidth(selected)) * (rows > 0 ? rows : 0);

  RECT page{}, gap{};
  const RECT& s = selected;
  switch (side) {
    case kTabBottom:
      page = {0, 0, client.right, client.bottom - band - 1};
      gap = {s.left + 1, s.top - 1, s.right - 1, s.top + 1};
      break;
    case kTabLeft:
      page = {band + 1, 0, client.right, client.bottom};
      gap = {s.right - 1, s.top + 1, s.right + 2, s.bottom - 1};
      break;
    case kTabRight:
      page = {0, 0, client.right - band - 1, client.bottom};
      gap = {s.left - 1, s.top + 1, s.left + 2, s.bottom - 1};
      break;
    default:
      page = {0, band + 1, client.right, client.bottom};
      // One pixel in from the tab's sides, so its side lines survive. With one row and a tab from
      // 2 to 22, the page starts at 21 and its two frame lines lie on rows 21 and 22; the gap
      // covers rows 21 to 23.
      gap = {s.left + 1, s.bottom - 1, s.right - 1, s.bottom + 2};
      break;
  }
  {
    DcSurface surface(dc);
    GdipGraphics& graphics = surface.graphics();
    const REAL px = static_cast<REAL>(page.left), py = static_cast<REAL>(page.top);
    const REAL pw = static_cast<REAL>(rectWidth(page)), ph = static_cast<REAL>(rectHeight(page));
    outlinePath(graphics, roundRectPath(px, py, pw - 1, ph - 1, 5), black(80));
    outlinePath(graphics, roundRectPath(px + 1, py + 1, pw - 3, ph - 3, 5), white(120));
  }
  // Tabs go over the frame, and the gap is patched after both, since it has to remove lines of
  // each. With a selection of -1 no item matches.
  for (int item = 0; item < count; ++item) paintTab(tab, dc, item, item == selection, side);
  if (!hasSelection || rectWidth(gap) <= 0 || rectHeight(gap) <= 0) return;

  // The page frame opens under the selected tab.
  RegisteredDc opening = captureBackground(tab, gap);
  if (!opening) return;
  const TabFill fill = tabFill(tab);
  // The bare skin would show as a notch in a filled tab, so the fill is laid on the patch too for
  // these two sides.
  if (fill.used && (side == kTabTop || side == kTabLeft)) {
    DcSurface surface(opening.get());
    fillRectSolid(surface.graphics(), 0, 0, static_cast<REAL>(rectWidth(gap)),
                  static_cast<REAL>(rectHeight(gap)),
                  argbFromColour(fill.record->fillColour, fill.record->fillAlpha));
  }
  BitBlt(dc, gap.left, gap.top, rectWidth(gap), rectHeight(gap), opening.get(), 0, 0, SRCCOPY);
}

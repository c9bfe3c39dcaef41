// The skinned scroll bar drawn on a cover. One painter serves both orientations: it works in
// "across" and "along" coordinates and turns them into x and y at the end.
#include <string>

#include "skin/controls/control_paint.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/kept_paint.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Turns across/along coordinates into window coordinates.
struct Axes {
  bool vertical = true;
  // Takes a start and a size in each direction. box(1, 20, 14, 15) becomes x 1, y 20, 14 wide and
  // 15 high on a vertical bar, and x 20, y 1, 15 wide and 14 high on a horizontal one.
  [[nodiscard]] Box box(REAL across, REAL along, REAL acrossSize, REAL alongSize) const {
    return vertical ? Box{across, along, acrossSize, alongSize}
                    : Box{along, across, alongSize, acrossSize};
  }
  [[nodiscard]] PointF point(REAL across, REAL along) const {
    return vertical ? PointF(across, along) : PointF(along, across);
  }
  // Unlike box, this takes edges and not sizes: rect(1, 1, 15, 17) gives right 15 and bottom 17
  // when vertical, right 17 and bottom 15 when horizontal.
  [[nodiscard]] RECT rect(int acrossLeft, int alongTop, int acrossRight, int alongBottom) const {
    return vertical ? RECT{acrossLeft, alongTop, acrossRight, alongBottom}
                    : RECT{alongTop, acrossLeft, alongBottom, acrossRight};
  }
};

// One bar's measurements for a single painting, in pixels from the cover's top left corner. The
// thumb edges are counted along the bar.
struct BarState {
  int across = 0, along = 0;  // cover size
  int arrow = 0;              // arrow button size across the bar
  int thumbTop = 0, thumbBottom = 0;
  bool available = true;
};

// The button is always 15 long, while its breadth follows the system's arrow size: with an arrow
// of 17 the outer outline is 14 across and the inner one 12. innerStart is passed separately
// because the inset differs between the two ends, 1 at the first and 2 at the second.
void drawArrowButton(GdipGraphics& graphics, const Axes& axes, const BarState& bar, REAL start,
                     REAL innerStart, SkinPicture glyph, REAL glyphAlong, bool hovered) {
  const ARGB accent = argbFromColour(skin.accentColour, 150);
  const REAL a = static_cast<REAL>(bar.arrow);
  const GdipPath button = roundRectPath(axes.box(1, start, a - 3, 15), 5);
  // A bar with nothing to scroll does not light up under the pointer.
  if (hovered && bar.available)
    fillGradient(graphics, button, axes.point(1, start), axes.point(a - 2, start),
                 argbFromColour(0xFFFFFF, 100), accent);
  outlinePath(graphics, button, argbFromColour(0, 60));
  outlinePath(graphics, roundRectPath(axes.box(2, innerStart, a - 5, 12), 3),
              argbFromColour(0xFFFFFF, 150));
  const SIZE size = glyphSize(glyph);
  // The side arrows are pictures lying on their side, so their height is the size across the bar.
  // With an arrow of 17 and a glyph 7 across, the glyph starts at (17 - 7) / 2 = 5.
  const int across = axes.vertical ? size.cx : size.cy;
  const PointF at = axes.point(static_cast<REAL>((bar.arrow - across) / 2), glyphAlong);
  drawGlyph(graphics, glyph, at.X, at.Y);
}

void drawBar(GdipGraphics& graphics, const Axes& axes, const BarState& bar, int part) {
  const REAL across = static_cast<REAL>(bar.across), along = static_cast<REAL>(bar.along);
  const REAL a = static_cast<REAL>(bar.arrow);
  const REAL top = static_cast<REAL>(bar.thumbTop), bottom = static_cast<REAL>(bar.thumbBottom);
  const ARGB white150 = argbFromColour(0xFFFFFF, 150);

  GdipPath track;
  track.create();
  const Box trackBox = axes.box(0, 0, across, along);
  track.addRectangle(trackBox.x, trackBox.y, trackBox.width, trackBox.height);
  fillGradient(graphics, track, axes.point(0, 0), axes.point(across, 0),
               argbFromColour(skin.accentColour, 40), argbFromColour(0xFFFFFF, 255));

  // The thumb is left out when the bar is disabled or has no length; equal edges, for example,
  // would give a length of -1.
  if (bar.available && bottom - top - 1 > 0) {
    const GdipPath thumb = roundRectPath(
        axes.box(static_cast<REAL>((bar.across - bar.arrow) / 2 + 1), top, a - 3, bottom - top - 1),
        5);
    // The white for a lit thumb goes under the two translucent gradients, so it brightens them
    // without hiding them.
    if (part == kScrollThumb) fillSolid(graphics, thumb, argbFromColour(0xFFFFFF, 180));
    const PointF from = axes.point(1, top), to = axes.point(a - 2, top);
    fillGradient(graphics, thumb, from, to, white150, argbFromColour(skin.accentColour, 150));
    fillGradient(graphics, thumb, from, to, argbFromColour(0xFFFFFF, 0), white150);
    outlinePath(graphics, thumb, argbFromColour(0, 100));
  }

  const SIZE glyph = glyphSize(SkinPicture::ArrowUp);  // 7 across, 4 along in both orientations
  const SkinPicture first = axes.vertical ? SkinPicture::ArrowUp : SkinPicture::ArrowLeft;
  const SkinPicture second = axes.vertical ? SkinPicture::ArrowDown : SkinPicture::ArrowRight;
  // With a glyph 4 along, the first arrow is drawn at (15 - 4) / 2 + 2 = 7. The second, on a bar
  // 200 long, is drawn at 185 + 5 = 190, inside its button that starts at 183.
  drawArrowButton(graphics, axes, bar, 1, 2, first, static_cast<REAL>((15 - glyph.cy) / 2 + 2),
                  part == kScrollFirstArrow);
  drawArrowButton(graphics, axes, bar, along - 17, along - 15, second,
                  static_cast<REAL>(bar.along - 15 + (15 - glyph.cy) / 2),
                  part == kScrollSecondArrow);
}

void paintScrollBar(HWND control, int part, HDC target, bool vertical) {
  ScrollCovers* covers = scrollCoversOf(control);
  if (!covers) return;
  const HWND cover = vertical ? covers->verticalCover : covers->horizontalCover;
  // A hidden cover is not painted; showing it later brings a WM_PAINT, which scrollCoverProc
  // draws.
  if (!cover || !IsWindowVisible(cover)) return;
  if (!(vertical ? hasVerticalScroll(control) : hasHorizontalScroll(control))) return;
  SCROLLBARINFO info{sizeof info};
  if (!GetScrollBarInfo(control, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info)) return;
  RECT coverRect{};
  GetWindowRect(cover, &coverRect);
  const Axes axes{vertical};
  BarState bar;
  bar.across = vertical ? rectWidth(coverRect) : rectHeight(coverRect);
  bar.along = vertical ? rectHeight(coverRect) : rectWidth(coverRect);
  // Arrow and thumb sizes come from the system's own bar under the cover, so the drawn thumb lies
  // where the system will react to a press.
  bar.arrow = info.dxyLineButton;
  bar.thumbTop = info.xyThumbTop;
  bar.thumbBottom = info.xyThumbBottom;
  bar.available = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);

  ScrollParts& parts = vertical ? covers->verticalParts : covers->horizontalParts;
  // hitScrollPart reads these rectangles, so they are in cover coordinates and are refreshed
  // before the image is captured, even if that then fails. A vertical cover of 17 by 200 with a
  // thumb from 40 to 80 and an arrow of 17 gives {1, 1, 15, 17}, {1, 183, 15, 199} and {1, 40, 18,
  // 80}.
  parts[0] = axes.rect(1, 1, bar.across - 2, 17);
  parts[1] = axes.rect(1, bar.along - 17, bar.across - 2, bar.along - 1);
  parts[2] = axes.rect(1, bar.thumbTop, bar.arrow + 1, bar.thumbBottom);

  RegisteredDc image =
      captureBackground(cover, RECT{0, 0, rectWidth(coverRect), rectHeight(coverRect)});
  if (!image) return;
  // A row appended to a long list changes the range, but the thumb moves by a pixel only every
  // few rows: the same geometry and part take the kept image.
  const std::string key = std::to_string(vertical) + ' ' + std::to_string(part) + ' ' +
                          std::to_string(bar.arrow) + ' ' + std::to_string(bar.thumbTop) + ' ' +
                          std::to_string(bar.thumbBottom) + ' ' + std::to_string(bar.available) +
                          ' ' + std::to_string(skin.accentColour);
  // Together with the width and height, the key must name each value drawBar depends on. One that
  // is added to the drawing but not to the key could leave an outdated image on show.
  paintKept(cover, kKeptScrollBar, image.get(), rectWidth(coverRect), rectHeight(coverRect), key,
            [&] {
              DcSurface surface(image.get());
              drawBar(surface.graphics(), axes, bar, part);
            });
  // A caller that is inside WM_PAINT passes its DC; for others the bar is shown at once through
  // the cover's own DC, without waiting for a paint message.
  if (target) {
    showAndPresent(cover, image.get(), target, true);
  } else {
    WindowDc own(cover);
    showAndPresent(cover, image.get(), own.get(), true);
  }
}

}  // namespace

void paintVerticalScrollBar(HWND control, int part, HDC target) {
  paintScrollBar(control, part, target, true);
}

void paintHorizontalScrollBar(HWND control, int part, HDC target) {
  paintScrollBar(control, part, target, false);
}

// The track bar painter: an optional panel, the channel with the selection and the travelled
// part, and a round knob that grows while the pointer is over the control.
#include <windows.h>
#include <commctrl.h>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_pen.h"
#include "skin/controls/bar_skins.h"
#include "skin/controls/control_paint.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Knob diameters in pixels; drawKnob halves them to place the circle round its centre.
constexpr REAL kKnobHovered = 11, kKnobNormal = 6;

// Positions along the channel and across it, whatever the orientation.
struct TrackGeometry {
  bool vertical = false;
  RECT channel{};
  [[nodiscard]] int alongStart() const { return vertical ? channel.top : channel.left; }
  [[nodiscard]] int alongLength() const {
    return vertical ? rectHeight(channel) : rectWidth(channel);
  }
  // Takes two coordinates along the channel and always spans its full thickness. For a horizontal
  // channel with left 10, top 12, right 110 and bottom 16, band(10, 60) is a box at (10, 12), 50
  // wide and 4 high; a vertical channel gives the same with the axes exchanged. Callers must pass
  // from <= to, or the box gets a negative length.
  [[nodiscard]] Box band(REAL from, REAL to) const {
    return vertical ? Box{static_cast<REAL>(channel.left), from,
                          static_cast<REAL>(rectWidth(channel)), to - from}
                    : Box{from, static_cast<REAL>(channel.top), to - from,
                          static_cast<REAL>(rectHeight(channel))};
  }
  // Together with acrossStart this gives the end points of the channel's gradient. The coordinate
  // along the channel is 0 in both, so the shading runs squarely across it.
  [[nodiscard]] PointF acrossEnd() const {
    return vertical ? PointF(static_cast<REAL>(channel.right), 0)
                    : PointF(0, static_cast<REAL>(channel.bottom));
  }
  [[nodiscard]] PointF acrossStart() const {
    return vertical ? PointF(static_cast<REAL>(channel.left), 0)
                    : PointF(0, static_cast<REAL>(channel.top));
  }
};

// The channel as the control reports it; some systems report a vertical one with x and y
// exchanged.
RECT channelRect(HWND trackBar, bool vertical, bool selectionBand) {
  RECT channel{};
  SendMessageA(trackBar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  // A vertical channel must be taller than it is wide, so a wider one is taken as exchanged: {8,
  // 10, 108, 14} becomes {10, 8, 14, 108}. A rectangle already upright is left alone.
  if (vertical && rectWidth(channel) > rectHeight(channel))
    channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
  // With a selection range the channel is reduced to a band of four pixels about its middle. Top
  // 10 and bottom 21 give 31 / 2 - 2 = 13, and so 13 to 17.
  if (selectionBand) {
    if (vertical) {
      channel.left = (channel.left + channel.right) / 2 - 2;
      channel.right = channel.left + 4;
    } else {
      channel.top = (channel.top + channel.bottom) / 2 - 2;
      channel.bottom = channel.top + 4;
    }
  }
  return channel;
}

void drawRect(GdipGraphics& graphics, const Box& box, ARGB colour) {
  GdipPen pen;
  pen.create(colour);
  graphics.drawRectangle(pen, box.x, box.y, box.width, box.height);
}

// The opaque white disc goes down first and hides the channel and the travelled part beneath it;
// the glow and the outline are translucent and need that base.
void drawKnob(GdipGraphics& graphics, PointF centre, REAL diameter) {
  const REAL x = centre.X - diameter / 2, y = centre.Y - diameter / 2;
  const GdipPath circle = ellipsePath(x, y, diameter, diameter);
  fillSolid(graphics, circle, argbFromColour(0xFFFFFF, 255));
  fillGlow(graphics, circle, argbFromColour(0xFFFFFF, 32), 0, argbFromColour(0, 60));
  outlinePath(graphics, circle, argbFromColour(0, 60));
}

// Paints from back to front, so the order of the steps decides what covers what. The values come
// from the control by messages at each paint; the record supplies only orientation, selection,
// tick and hover state.
void drawTrackBar(GdipGraphics& graphics, HWND trackBar, const TrackBarSkin& record, int width,
                  int height) {
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  const bool vertical = record.vertical;
  const int position = static_cast<int>(SendMessageA(trackBar, TBM_GETPOS, 0, 0));
  const int minimum = static_cast<int>(SendMessageA(trackBar, TBM_GETRANGEMIN, 0, 0));
  const int maximum = static_cast<int>(SendMessageA(trackBar, TBM_GETRANGEMAX, 0, 0));

  if (skin.trackBarStyle) {
    outlinePath(graphics, roundRectPath({0, 0, w - 1, h - 1}, 5), argbFromColour(0, 30));
    fillGradient(graphics, roundRectPath({1, 1, w - 2, h - 2}, 3), PointF(0, 0),
                 vertical ? PointF(w, 0) : PointF(0, h), argbFromColour(0xFFFFFF, 160),
                 argbFromColour(0, 30));
  }

  const TrackGeometry track{vertical, channelRect(trackBar, vertical, record.selectionRange)};
  const auto start = static_cast<REAL>(track.alongStart());
  const auto length = static_cast<REAL>(track.alongLength());
  fillGradient(graphics, roundRectPath(track.band(start, start + length), 1), track.acrossStart(),
               track.acrossEnd(), argbFromColour(0, 50), argbFromColour(0, 40));

  // Maps a control value to a coordinate along the channel. With start 10, length 200 and range 0
  // to 50, the value 20 lands on 10 + 20 * 200 / 50 = 90. An empty range maps everything to the
  // start, which avoids dividing by zero.
  const auto along = [&](int value) {
    if (maximum <= minimum) return start;
    return start +
           static_cast<REAL>(value - minimum) * length / static_cast<REAL>(maximum - minimum);
  };
  if (record.selectionRange) {
    const int selectionStart = static_cast<int>(SendMessageA(trackBar, TBM_GETSELSTART, 0, 0));
    const int selectionEnd = static_cast<int>(SendMessageA(trackBar, TBM_GETSELEND, 0, 0));
    if (selectionEnd > selectionStart)
      drawRect(graphics, track.band(along(selectionStart), along(selectionEnd)),
               argbFromColour(0xFFFFFF, 200));
  }

  // The knob follows the thumb rectangle the control reports, not a position computed here, so it
  // stays where the system tracks the mouse. Halving after the cast keeps half pixels: left 20 and
  // right 31 give 25.5.
  RECT thumb{};
  SendMessageA(trackBar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const REAL thumbCentre = vertical ? static_cast<REAL>(thumb.top + thumb.bottom) / 2
                                    : static_cast<REAL>(thumb.left + thumb.right) / 2;
  // At the maximum the travelled part runs ten pixels past the thumb's centre, so a centre at 195
  // gives an end at 205. The test below drops a part that would have no length or a negative one.
  const REAL travelled = thumbCentre + (position == maximum ? 10 : 0);
  if (travelled > start)
    drawRect(graphics, track.band(start, travelled), argbFromColour(skin.accentColour, 200));

  // The knob is centred on the channel's thickness, again with half pixels kept; a tick placement
  // of 2 moves it one pixel further across.
  const REAL acrossCentre =
      (vertical ? static_cast<REAL>(track.channel.left + track.channel.right)
                : static_cast<REAL>(track.channel.top + track.channel.bottom)) /
          2 +
      (record.tickPlacement == 2 ? 1 : 0);
  drawKnob(graphics,
           vertical ? PointF(acrossCentre, thumbCentre) : PointF(thumbCentre, acrossCentre),
           record.hovered ? kKnobHovered : kKnobNormal);
}

}  // namespace

// Does nothing when the owner or the record is gone, or the record has no window, so a late call
// after unskinning is harmless.
void paintTrackBar(int windowIndex, int recordIndex) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  const TrackBarSkin* record = owner ? recordAt(owner->trackBars, recordIndex) : nullptr;
  if (!record || !record->window) return;
  const HWND trackBar = record->window;
  RECT windowRect{};
  GetWindowRect(trackBar, &windowRect);
  const int width = rectWidth(windowRect), height = rectHeight(windowRect);
  RegisteredDc image = captureBackground(trackBar, RECT{0, 0, width, height});
  if (!image) return;
  {
    // The scope ends the GDI+ surface before the image's DC is used again below: GDI must not
    // touch that DC while the surface lives.
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    drawTrackBar(graphics, trackBar, *record, width, height);
  }
  WindowDc target(trackBar, GetWindowDC(trackBar));
  showAndPresent(trackBar, image.get(), target.get(), true);
}

/*
 * Works out the caption strip and answers hit tests against it. Sizes come first:
 * scaleFrameMetrics stores widths and heights in the record, then layoutCaptionButtons places the
 * strip from the current client width, and the button hit tests read what was stored. A change of
 * scale needs both calls in that order, a change of width just the second.
 */
#include "skin/frame/frame_geometry.h"

#include "skin/core/dpi_scale.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

void scaleFrameMetrics(SkinWindowRecord& record) {
  record.captionHeight = scaled(record.baseCaptionHeight);
  int widths = 0;
  for (CaptionButton& button : record.captionButtons) {
    button.height = scaled(kCaptionButtonHeight);
    button.width = scaled(button.kind == kCaptionClose ? kCloseButtonWidth : kCaptionButtonWidth);
    widths += button.width;
  }
  const int count = static_cast<int>(record.captionButtons.size());
  // Three buttons at a scale of 1 take 26 + 26 + 38 = 90, plus 5 for gaps and margins, so the
  // strip is 95 wide.
  record.stripWidth = widths + scaled(count - 1 + 3);
  record.stripHeight = scaled(kStripHeight);
  skin.borderWidth = scaled(3);
}

void layoutCaptionButtons(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->window) return;
  RECT client{};
  GetClientRect(record->window, &client);
  record->stripX = client.right - record->stripWidth + 1;
  record->stripHeight = scaled(kStripHeight);
  int i = 0;
  for (CaptionButton& button : record->captionButtons) {
    // The close button's hit rectangle reaches two pixels past the right edge.
    const int width = button.kind == kCaptionClose ? scaled(kCloseButtonWidth) + scaled(2)
                                                   : scaled(kCaptionButtonWidth);
    // The pitch is 27 for every kind, so the wider close button has room just in the last place.
    // With a strip of 95 in a client width of 800, stripX is 706 and the buttons start at 708, 735
    // and 762.
    button.hitRect = RectF(static_cast<REAL>(record->stripX + scaled(2) + scaled(27) * i),
                           static_cast<REAL>(record->stripY + 1), static_cast<REAL>(width),
                           static_cast<REAL>(scaled(kCaptionButtonHeight)));
    ++i;
  }
}

RECT captionButtonBounds(const SkinWindowRecord& record, int b) {
  if (b < 1 || b > static_cast<int>(record.captionButtons.size())) return {};
  const CaptionButton& button = record.captionButtons[static_cast<std::size_t>(b) - 1];
  // Drawing starts one pixel left of the hit rectangle. The result's right and bottom hold a width
  // and a height, so it can't go to RECT functions as it is.
  const int x = static_cast<int>(button.hitRect.X - 1);
  const int y = record.stripY + 1;
  return {x, y, button.width, button.height};
}

int hitCaptionButton(int windowIndex, int x, int y) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return 0;
  if (x < record->stripX || y < record->stripY || y > record->stripY + record->stripHeight)
    return 0;
  const REAL px = static_cast<REAL>(x), py = static_cast<REAL>(y);
  int b = 0;
  for (const CaptionButton& button : record->captionButtons) {
    ++b;
    const RectF& hit = button.hitRect;
    if (hit.X < px && px < hit.X + hit.Width && hit.Y < py && py < hit.Y + hit.Height) return b;
  }
  return 0;
}

bool inButtonStrip(int windowIndex, LPARAM point) {
  const SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return false;
  const int x = loWord(point), y = hiWord(point);
  return record->stripX - 2 <= x && x <= record->stripX + record->stripWidth &&
         y <= record->stripHeight && y >= 0;
}

SizingZone sizingZoneAt(int x, int y, int width, int height, int border) {
  const int w = width, h = height, c = scaled(kCornerZone);
  // Corners include the limit and edges begin past it, so they share no point. In 800 x 600 with
  // border 3 and corners of 10, (2, 300) is the left edge, (2, 10) the top-left corner and (5,
  // 300) nothing.
  const bool alongSide = y > c && y < h - c;
  const bool alongTopOrBottom = x > c && x < w - c;
  if (x <= border && alongSide) return {IDC_SIZEWE, SC_SIZE + WMSZ_LEFT};
  if (x >= w - border && alongSide) return {IDC_SIZEWE, SC_SIZE + WMSZ_RIGHT};
  if (y <= border && alongTopOrBottom) return {IDC_SIZENS, SC_SIZE + WMSZ_TOP};
  if (y >= h - border && alongTopOrBottom) return {IDC_SIZENS, SC_SIZE + WMSZ_BOTTOM};
  if (x <= c && y <= c) return {IDC_SIZENWSE, SC_SIZE + WMSZ_TOPLEFT};
  if (x >= w - c && y <= c) return {IDC_SIZENESW, SC_SIZE + WMSZ_TOPRIGHT};
  if (x <= c && y >= h - c) return {IDC_SIZENESW, SC_SIZE + WMSZ_BOTTOMLEFT};
  if (x >= w - c && y >= h - c) return {IDC_SIZENWSE, SC_SIZE + WMSZ_BOTTOMRIGHT};
  return {};
}

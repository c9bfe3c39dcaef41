/*
 * Draws a toolbar's buttons in the skin's look and keeps track of when that picture is out of
 * date. skinToolbar sets up the record, whose dirty flag toolbarSkinProc raises on messages that
 * may change the look. WM_PAINT then either rebuilds everything through paintToolbar, which draws
 * button by button on the captured background and clears the flag, or paints from the kept copy.
 * Raising the flag invalidates nothing by itself: it only decides how the next WM_PAINT is
 * answered, so it must be set before that paint arrives.
 */
#include "skin/controls/toolbar_skin.h"

#include <commctrl.h>

#include <algorithm>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/controls/basic_control_proc.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/paint_scope.h"
#include "skin/core/path_paint.h"
#include "skin/core/pictures.h"
#include "skin/core/shapes.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

// Width cut from the right of a drop-down button for its arrow; the image and the text are laid
// out in what remains.
constexpr int kDropArrowWidth = 12;
constexpr COLORREF kDisabledTextColour = 0x808080;
constexpr int kMeasureTrailingSpaces = 0x800;

using ToolbarRef = ControlRef<ToolbarSkin>;

ToolbarRef toolbarRef(HWND toolbar) {
  return controlRef(toolbar, &SkinWindowRecord::toolbars, true);
}

struct ButtonFace {
  TBBUTTON data{};
  RECT rect{};
  Text text;
  bool listStyle = false;
};

// Collects what painting needs by asking the toolbar anew each time. The button and its rectangle
// are addressed by index, the text by command identifier.
ButtonFace readButton(HWND toolbar, int index) {
  ButtonFace face;
  SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&face.data));
  SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&face.rect));
  if (!(face.data.fsStyle & BTNS_SEP)) {
    const LRESULT length = SendMessageA(toolbar, TB_GETBUTTONTEXTA, face.data.idCommand, 0);
    if (length > 0) {
      // The reported length leaves out the terminator the toolbar writes: "Open" reports 4, needs
      // a buffer of 5 and is cut back to 4 afterwards.
      face.text.assign(static_cast<std::size_t>(length) + 1, '\0');
      SendMessageA(toolbar, TB_GETBUTTONTEXTA, face.data.idCommand,
                   reinterpret_cast<LPARAM>(face.text.data()));
      face.text.resize(static_cast<std::size_t>(length));
    }
  }
  face.listStyle = (SendMessageA(toolbar, TB_GETSTYLE, 0, 0) & TBSTYLE_LIST) != 0;
  return face;
}

void drawButtonShape(GdipGraphics& graphics, const RECT& r, BYTE state, bool hot) {
  const bool pressed = state & TBSTATE_PRESSED, checked = state & TBSTATE_CHECKED;
  // An idle button has no shape, only its content on the bare skin. Among the others pressed wins
  // over checked, and checked over hot.
  if (!pressed && !checked && !hot) return;
  const REAL x = static_cast<REAL>(r.left), y = static_cast<REAL>(r.top);
  const REAL w = static_cast<REAL>(rectWidth(r)), h = static_cast<REAL>(rectHeight(r));
  const COLORREF accent = skin.accentColour;
  const GdipPath shape = roundRectPath(x, y, w - 1, h - 1, 5);
  if (pressed) {
    GdipLinearGradientBrush fill;
    // Dark at the top and light at the bottom, which makes the button look sunken.
    fill.create(PointF(x, y), PointF(x, y + h), argbFromColour(0x000000, 60),
                argbFromColour(0xFFFFFF, 100));
    graphics.fillPath(fill, shape);
  } else if (checked) {
    fillSolid(graphics, shape, argbFromColour(0xFFFFFF, 100));
    fillSolid(graphics, shape, argbFromColour(accent, 16));
    fillGlow(graphics, shape, argbFromColour(0xFFFFFF, 100), 0, argbFromColour(accent, 80));
  } else {
    fillSolid(graphics, shape, argbFromColour(0xFFFFFF, 100));
    fillSolid(graphics, shape, argbFromColour(accent, 10));
    fillGlow(graphics, shape, argbFromColour(0xFFFFFF, 10), 0, argbFromColour(accent, 60));
  }
  outlinePath(graphics, shape, argbFromColour(0x000000, 100));
  // The light line runs one pixel inside the dark one: for a button 24 wide at 0 the dark outline
  // goes from 0 to 23 and the light one from 1 to 22.
  outlinePath(graphics, roundRectPath(x + 1, y + 1, w - 3, h - 3, 5), argbFromColour(0xFFFFFF, 60));
}

// A pair of lines across the separator's middle: dark, then light beside it.
void drawSeparator(GdipGraphics& graphics, const RECT& r) {
  GdipPen dark, light;
  dark.create(argbFromColour(0x000000, 100));
  light.create(argbFromColour(0xFFFFFF, 150));
  if (rectWidth(r) >= rectHeight(r)) {  // a wrapped or vertical toolbar: a horizontal pair
    const REAL y = static_cast<REAL>(r.top + rectHeight(r) / 2 - 1);
    graphics.drawLine(dark, static_cast<REAL>(r.left + 2), y, static_cast<REAL>(r.right - 3), y);
    graphics.drawLine(light, static_cast<REAL>(r.left + 2), y + 1, static_cast<REAL>(r.right - 3),
                      y + 1);
  } else {
    // A separator 8 wide at 100 gets its dark line at 103 and the light one at 104, so the pair
    // straddles the middle.
    const REAL x = static_cast<REAL>(r.left + rectWidth(r) / 2 - 1);
    graphics.drawLine(dark, x, static_cast<REAL>(r.top + 2), x, static_cast<REAL>(r.bottom - 3));
    graphics.drawLine(light, x + 1, static_cast<REAL>(r.top + 2), x + 1,
                      static_cast<REAL>(r.bottom - 3));
  }
}

// Disabled: every pixel becomes a light grey of its brightness at half its opacity.
void greyOut(GdipBitmap& image) {
  const int width = static_cast<int>(image.width()), height = static_cast<int>(image.height());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ARGB pixel = image.getPixel(x, y);
      const ARGB alpha = (pixel >> 24) / 2;
      // The weights add up to 256, so the shift by 8 brings the sum back to the range 0 to 255.
      const ARGB luma =
          (((pixel >> 16) & 0xFF) * 77 + ((pixel >> 8) & 0xFF) * 151 + (pixel & 0xFF) * 28) >> 8;
      // Lifts the brightness into the upper half: black gives 128 and white 128 + 127 = 255, so
      // the value fits its byte and cannot spill into the next channel.
      const ARGB grey = 0x80 + luma / 2;
      image.setPixel(x, y, (alpha << 24) | (grey << 16) | (grey << 8) | grey);
    }
  }
}

// The icon of the button's image, drawn at (x, y); false when there is none.
bool drawImage(GdipGraphics& graphics, HIMAGELIST images, int image, bool enabled, REAL x, REAL y) {
  // ImageList_GetIcon creates a new icon that the caller has to destroy, hence the owning handle.
  const GdiIcon icon(ImageList_GetIcon(images, image, ILD_TRANSPARENT));
  if (!icon) return false;
  GdipBitmap bitmap;
  if (!bitmap.createFromHicon(icon.get())) return false;
  // Greying changes this bitmap only; the image list keeps its colours for when the button is
  // enabled again.
  if (!enabled) greyOut(bitmap);
  graphics.drawImageRectRect(bitmap, x, y, static_cast<REAL>(bitmap.width()),
                             static_cast<REAL>(bitmap.height()));
  return true;
}

void drawText(GdipGraphics& graphics, const ToolbarSkin& record, HWND toolbar, const Text& text,
              bool enabled, const RectF& box) {
  GdipFont font;
  font.create(record.font.face, static_cast<REAL>(record.font.size), record.font.style);
  GdipSolidBrush brush;
  // Enabled text takes the colour stored as a property on the toolbar; disabled text has a fixed
  // grey whatever the skin.
  brush.create(argbFromColour(
      enabled ? static_cast<COLORREF>(readProp(toolbar, prop::kTextColour)) : kDisabledTextColour,
      255));
  GdipStringFormat format;
  format.create(kMeasureTrailingSpaces);
  format.setAlign(Gdiplus::StringAlignmentCenter);
  format.setLineAlign(Gdiplus::StringAlignmentCenter);
  // Text too long for its box is cut at a character and ends in an ellipsis.
  format.setTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  graphics.drawString(text, font, brush, box, format);
}

void drawDropArrow(GdipGraphics& graphics, const RECT& area) {
  const GdipBitmap* arrow = decodedPicture(SkinPicture::ArrowDown);
  if (!arrow) return;
  const int w = static_cast<int>(arrow->width()), h = static_cast<int>(arrow->height());
  // Centred in the area by whole pixels: an arrow 7 wide in an area of 12 starts 2 pixels in, as
  // the half is dropped.
  graphics.drawImageRectRect(*arrow, static_cast<REAL>(area.left + (rectWidth(area) - w) / 2),
                             static_cast<REAL>(area.top + (rectHeight(area) - h) / 2),
                             static_cast<REAL>(w), static_cast<REAL>(h));
}

// Image and text in the button's content area: side by side in a list-style toolbar, the text
// under the image otherwise (across the whole button, drop arrow included: GDI+ sets text wider
// than the system measured it). A pressed button's content moves down and right by a pixel.
void drawContent(GdipGraphics& graphics, const ToolbarSkin& record, HWND toolbar,
                 const ButtonFace& face, RECT content) {
  const BYTE state = face.data.fsState;
  const bool enabled = state & TBSTATE_ENABLED;
  // Only the content moves: the shape and the drop arrow are drawn by the caller from the unmoved
  // rectangle.
  if (state & TBSTATE_PRESSED) OffsetRect(&content, 1, 1);
  const auto images = readPropAs<HIMAGELIST>(toolbar, prop::kToolbarImages);
  int iconWidth = 0, iconHeight = 0;
  // Negative image numbers are the common controls' marks for a button without an image of its own
  // in the list, so they count as none.
  const bool hasImage =
      images && face.data.iBitmap >= 0 && ImageList_GetIconSize(images, &iconWidth, &iconHeight);
  // Clears sizes a failed query may have left, so the layouts below can use them without asking
  // again.
  if (!hasImage) iconWidth = iconHeight = 0;
  const int width = rectWidth(content), height = rectHeight(content);
  REAL imageX = 0, imageY = 0;
  RectF textBox(static_cast<REAL>(content.left), static_cast<REAL>(content.top),
                static_cast<REAL>(width), static_cast<REAL>(height));
  if (face.text.empty()) {
    imageX = static_cast<REAL>(content.left + (width - iconWidth) / 2);
    imageY = static_cast<REAL>(content.top + (height - iconHeight) / 2);
  } else if (face.listStyle) {
    // With an icon 16 wide the text begins 4 + 16 + 2 = 22 pixels from the left; without an image
    // it begins at 4.
    imageX = static_cast<REAL>(content.left + 4);
    imageY = static_cast<REAL>(content.top + (height - iconHeight) / 2);
    const REAL textLeft = imageX + static_cast<REAL>(iconWidth) + (hasImage ? 2 : 0);
    textBox = RectF(textLeft, static_cast<REAL>(content.top),
                    static_cast<REAL>(content.right) - textLeft, static_cast<REAL>(height));
  } else {
    imageX = static_cast<REAL>(content.left + (width - iconWidth) / 2);
    imageY = static_cast<REAL>(content.top + 3);
    // An icon 16 high puts the text 19 pixels below the top, and it is then centred in the height
    // that is left.
    const REAL textTop = imageY + static_cast<REAL>(iconHeight);
    textBox = RectF(static_cast<REAL>(content.left), textTop,
                    static_cast<REAL>(face.rect.right - face.rect.left),
                    static_cast<REAL>(content.bottom) - textTop);
  }
  if (hasImage) drawImage(graphics, images, face.data.iBitmap, enabled, imageX, imageY);
  if (!face.text.empty()) drawText(graphics, record, toolbar, face.text, enabled, textBox);
}

// Buttons whose state, look or number the program changes: the next paint must draw them anew.
bool changesButtons(UINT message) {
  // A message missing here leaves the flag alone, and the following paint could then show the
  // buttons as they were before the change.
  switch (message) {
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_MARKBUTTON:
    case TB_SETSTATE:
    case TB_ADDBUTTONSA:
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONA:
    case TB_INSERTBUTTONW:
    case TB_DELETEBUTTON:
    case TB_SETBUTTONINFOA:
    case TB_SETBUTTONINFOW:
    case TB_CHANGEBITMAP:
    case TB_SETHOTITEM:
    case TB_SETIMAGELIST:
    case TB_SETSTYLE:
    case WM_SETTEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void skinToolbar(int windowIndex, HWND toolbar) {
  setUpControl(
      windowIndex, toolbar, &SkinWindowRecord::toolbars, toolbarSkinProc,
      [&](ToolbarSkin& record) {
        // drawContent takes its icons from this property, so it has to be written before the first
        // paint.
        writeProp(toolbar, prop::kToolbarImages, SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
        record.backColour = GetSysColor(COLOR_BTNFACE);
        record.font = readControlFont(toolbar);
        // No picture has been drawn yet, so the first paint has to build one.
        record.dirty = true;
      },
      true);
}

// Draws one button at its own rectangle in the given DC, which must already hold the background,
// as nothing is erased here. Hidden buttons and windows without a record draw nothing.
void paintToolbarButton(HWND toolbar, int index, HDC dc, bool hot) {
  const ToolbarRef ref = toolbarRef(toolbar);
  if (!ref) return;
  const ButtonFace face = readButton(toolbar, index);
  if (face.data.fsState & TBSTATE_HIDDEN) return;
  GdipGraphics graphics;
  graphics.createFromHdc(dc);
  if (face.data.fsStyle & BTNS_SEP) {
    drawSeparator(graphics, face.rect);
    return;
  }
  // Smoothing is wanted for the rounded shape only; separators are drawn before it is switched on,
  // and it is switched back before the arrow and the content.
  graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  drawButtonShape(graphics, face.rect, face.data.fsState, hot);
  graphics.setSmoothingMode(Gdiplus::SmoothingModeDefault);
  RECT content = face.rect;
  if (face.data.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) {
    // A drop-down button from 0 to 40 keeps 0 to 28 for its content and 28 to 40 for the arrow.
    // The maximum stops a button narrower than 12 pixels from getting a negative content width.
    content.right = std::max(content.left, content.right - kDropArrowWidth);
    drawDropArrow(graphics, RECT{content.right, face.rect.top, face.rect.right, face.rect.bottom});
  }
  drawContent(graphics, *ref.record, toolbar, face, content);
}

void paintToolbar(HWND toolbar) {
  const ToolbarRef ref = toolbarRef(toolbar);
  if (!ref) return;
  RECT client{};
  GetClientRect(toolbar, &client);
  RegisteredDc image = captureBackground(toolbar, client);
  // The flag stays raised when the capture fails, so the next paint tries again.
  if (!image) return;
  const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  // The toolbar answers -1 when no button is hot, which matches no index in the loop.
  const int hot = static_cast<int>(SendMessageA(toolbar, TB_GETHOTITEM, 0, 0));
  for (int i = 0; i < count; ++i) paintToolbarButton(toolbar, i, image.get(), i == hot);
  presentControl(toolbar, image.get(), {.toolbar = true});
  {
    const WindowDc dc = clippedWindowDc(toolbar);
    if (dc) BitBlt(dc.get(), 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
  }
  ref.record->dirty = false;
}

LRESULT CALLBACK toolbarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const ToolbarRef ref = toolbarRef(window);
  // The toolbar's previous procedure is kept under a property of its own, so both calls that pass
  // messages on have to name it.
  if (!ref) return callPreviousProc(window, message, wParam, lParam, prop::kToolbarPreviousProc);
  noteSharedSkinMessage(window, message);
  ToolbarSkin& record = *ref.record;
  switch (message) {
    case WM_MOVE:
      // With transparent backgrounds the toolbar shows what lies behind it, which changes as it
      // moves.
      if (skin.transparentBackgrounds) InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_SIZE:
      record.dirty = true;
      break;
    case WM_PAINT:
      // With child controls left unskinned, the message goes on and the system paints the toolbar.
      if (!skin.skinChildControls) break;
      {
        bool dirty = false;
        {
          const PaintScope paint(window);
          // Read after BeginPaint: its erase request may have marked the toolbar dirty.
          dirty = record.dirty;
          if (dirty) paintToolbar(window);
        }
        // The flag was carried out of the block so that this runs after the PaintScope has closed.
        if (!dirty) paintFromPresentCopy(window, true);
      }
      return 0;
    case WM_ERASEBKGND:
      if (!skin.transparentBackgrounds) break;
      if (!record.dirty) {
        const SkinWindowRecord& owner = *ref.owner;
        // Redraw while the owner is being sized and moved at once, or while it is active and
        // standing still. An active window that is only being moved, or an inactive one at rest,
        // goes on with the copy.
        record.dirty = (owner.sizing && owner.moving) || (owner.active && !owner.moving);
      }
      return answerCoveredErase(wParam);
    case WM_MOUSEMOVE:
      // The hot button may change with any move, and the toolbar's own handling, which runs after
      // this, asks for the repaint.
      record.dirty = true;
      // A leave request is good for one WM_MOUSELEAVE only. The flag keeps it from being repeated
      // on every move, and the leave below resets it so that the next entry asks again.
      if (!record.mouseTracked) {
        record.mouseTracked = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
      }
      break;
    case WM_LBUTTONDOWN:
      record.dirty = true;
      break;
    case WM_MOUSELEAVE:
      record.mouseTracked = false;
      record.dirty = true;
      break;
    default:
      // Raised before the message is passed on, so a repaint that the change causes at once
      // already finds it.
      if (changesButtons(message)) record.dirty = true;
      break;
  }
  return callPreviousProc(window, message, wParam, lParam, prop::kToolbarPreviousProc);
}

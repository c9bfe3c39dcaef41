#include "skin/controls/static_skin.h"

#include <algorithm>

#include "graphics/gdip_image.h"
#include "skin/controls/basic_control_proc.h"
#include "skin/core/backgrounds.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

enum StaticAlignment : int { kAlignNear = 0, kAlignFar = 1, kAlignCentre = 2, kAlignStretch = 3 };

// The order of the tests is the precedence: a control with both SS_CENTERIMAGE and SS_RIGHTJUST
// counts as centred, and one with none of the three styles keeps its picture at the top left.
int alignmentOf(HWND control) {
  if (styleHas(control, SS_CENTERIMAGE)) return kAlignCentre;
  if (styleHas(control, 0x40)) return kAlignStretch;
  if (styleHas(control, SS_RIGHTJUST)) return kAlignFar;
  return kAlignNear;
}

int staticKindOf(HWND control) {
  // Tested before the bitmap, so a style that passes both tests counts as an icon; what passes
  // neither is text.
  if (styleHas(control, 0x3)) return kIconStatic;
  if (styleHas(control, 0xE)) return kBitmapStatic;
  return kTextStatic;
}

HICON staticIcon(HWND control) {
  return reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
}

HBITMAP staticBitmap(HWND control) {
  return reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// The place is read in the parent's coordinates because SetWindowPos expects them for a child;
// only the right edge moves.
void widen(HWND control, int extraWidth) {
  const RECT place = childRectInParent(control);
  SetWindowPos(control, nullptr, place.left, place.top, rectWidth(place) + extraWidth,
               rectHeight(place), SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// GDI+ gives an empty line no height; a space keeps the blank line the box's text asks for.
Text withBlankLinesKept(Text text) {
  // The search resumes at the second newline of the pair, which may begin another pair: "a\n\n\nb"
  // becomes "a\n \n\nb" and then "a\n \n \nb".
  for (std::size_t at = text.find("\n\n"); at != Text::npos; at = text.find("\n\n", at + 2))
    text.insert(at + 1, " ");
  return text;
}

void drawText(GdipGraphics& graphics, HWND control, const StaticSkin& record, int width,
              int height) {
  TextLayout layout;
  layout.font = record.font;
  // Wider than the control: GDI+ sets text wider than GDI, and the text should wrap where the
  // box's own layout expected it to.
  const RectF box(-2, 0, static_cast<REAL>(width + record.font.size + 10),
                  static_cast<REAL>(height));
  drawGlowText(graphics, withBlankLinesKept(windowText(control)), box, 0x000000, 0xFFFFFF, 4,
               layout);
}

// False when the static has no picture to draw.
bool drawBitmap(GdipGraphics& graphics, HWND control, int alignment, int width, int height) {
  GdipBitmap image;
  // A bitmap wins over an icon; the icon is the fallback for a static that holds no bitmap.
  if (const HBITMAP bitmap = staticBitmap(control)) {
    image.createFromHbitmap(bitmap);
  } else if (const HICON icon = staticIcon(control)) {
    image.createFromHicon(icon);
  } else {
    return false;
  }
  const REAL w = static_cast<REAL>(image.width()), h = static_cast<REAL>(image.height());
  const REAL areaW = static_cast<REAL>(width), areaH = static_cast<REAL>(height);
  switch (alignment) {
    case kAlignStretch:
      graphics.drawImageRectRect(image, 0, 0, areaW, areaH);
      break;
    case kAlignCentre:
      // A picture larger than the control gets a negative origin and is cut equally on both sides:
      // 48 pixels in a width of 32 start at -8.
      graphics.drawImageRectRect(image, (areaW - w) / 2, (areaH - h) / 2, w, h);
      break;
    case kAlignFar:
      graphics.drawImageRectRect(image, areaW - w, areaH - h, w, h);
      break;
    default:
      graphics.drawImageRectRect(image, 0, 0, w, h);
      break;
  }
  return true;
}

void drawIcon(HDC dc, HWND control, int alignment, int width, int height) {
  const HICON icon = staticIcon(control);
  if (!icon) return;
  // Only stretching matters for icons: the other alignments all draw at the top left, in the
  // system's icon size.
  if (alignment == kAlignStretch)
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  else
    DrawIcon(dc, 0, 0, icon);
}

void copyToControl(HWND control, HDC image, int width, int height) {
  const WindowDc dc = clippedWindowDc(control);
  if (dc) BitBlt(dc.get(), 0, 0, width, height, image, 0, 0, SRCCOPY);
}

// The system paints what it still draws (a blank text's nothing, an empty icon frame) onto the
// skin behind the static.
void paintBlank(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  RegisteredDc image = captureBackground(control, client);
  // Opened even when the capture failed, because without BeginPaint the region would stay invalid
  // and WM_PAINT would keep coming.
  const PaintScope paint(control);
  if (image) {
    callPreviousProc(control, WM_PAINT, reinterpret_cast<WPARAM>(image.get()), 0);
    BitBlt(paint.dc(), 0, 0, client.right, client.bottom, image.get(), 0, 0, SRCCOPY);
  }
}

// A static that shows nothing of its own: no image, or a text of spaces only.
bool staticShowsNothing(HWND control) {
  const auto ref = controlRef(control, &SkinWindowRecord::statics);
  const int kind = ref ? ref.record->staticKind : staticKindOf(control);
  if (kind == kTextStatic) {
    const Text text = windowText(control);
    // An empty text counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  }
  // The icon is asked for with both picture kinds, matching the fallback in drawBitmap.
  return !staticIcon(control) && !(kind == kBitmapStatic && staticBitmap(control));
}

}  // namespace

void skinStatics(int windowIndex, HWND parent, int extraWidth) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, "Static", [&](HWND control) {
    setUpControl(
        windowIndex, control, &SkinWindowRecord::statics, staticSkinProc, [&](StaticSkin& record) {
          record.alignment = alignmentOf(control);
          record.staticKind = staticKindOf(control);
          // WM_GETFONT answers null for a control that was given no font; the parent's font is
          // used then.
          record.font = readControlFont(SendMessageA(control, WM_GETFONT, 0, 0) ? control : parent);
          // Widening belongs to the set-up of a new record: run again on the same control, it
          // would add extraWidth a second time.
          if (record.staticKind == kTextStatic && extraWidth != 0) widen(control, extraWidth);
        });
  });
}

void paintStatic(HWND control) {
  const auto ref = controlRef(control, &SkinWindowRecord::statics);
  if (!ref) return;
  // A copy, so the messages sent while drawing cannot change the values halfway through a paint.
  const StaticSkin record = *ref.record;
  RECT client{};
  GetClientRect(control, &client);
  const int width = client.right, height = client.bottom;
  RegisteredDc image = captureBackground(control, client);
  if (!image) return;
  if (record.staticKind == kIconStatic) {
    drawIcon(image.get(), control, record.alignment, width, height);
  } else {
    DcSurface surface(image.get());
    GdipGraphics& graphics = surface.graphics();
    if (record.staticKind == kTextStatic) {
      drawText(graphics, control, record, width, height);
    } else if (!drawBitmap(graphics, control, record.alignment, width, height)) {
      // With no picture the control is left as it is; not even the captured background is copied
      // to it.
      return;
    }
  }
  copyToControl(control, image.get(), width, height);
}

LRESULT CALLBACK staticSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::statics);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  switch (message) {
    case WM_MOVE:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_SETTEXT: {
      // The system draws the new text at once; the skin's picture goes over it.
      const LRESULT result = callPreviousProc(window, message, wParam, lParam);
      paintStatic(window);
      return result;
    }
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      if (staticShowsNothing(window)) {
        paintBlank(window);
      } else {
        const PaintScope paint(window);
        paintStatic(window);
      }
      return 0;
    case WM_ERASEBKGND:
      return answerEraseWithTextColour(window, wParam);
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

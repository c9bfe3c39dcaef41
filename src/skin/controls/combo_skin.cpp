/*
 * Draws combo boxes over the skin and handles their messages. paintComboBox captures the
 * background behind the whole window, drawCombo adds the wash, border, drop button and text, and
 * the result is copied to the screen without the children's areas, which carry a key colour.
 * comboSkinProc starts this on move, focus, paint and hover messages. Focus is kept in the record,
 * while hover is only passed along as an argument. An edit child is skinned separately, and only
 * when transparent backgrounds are on.
 */
#include "skin/controls/combo_skin.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/controls/basic_control_proc.h"
#include "skin/controls/edit_skin.h"
#include "skin/controls/parent_protocol.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/paint_scope.h"
#include "skin/core/pictures.h"
#include "skin/core/shapes.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// The two bits together give the combo's type: 1 is simple, 2 is a drop-down with an edit, 3 is a
// drop-down list. A test of one bit therefore matches two types, and the list type needs both bits
// tested.
constexpr LONG_PTR kSimpleBit = 0x1;    // CBS_SIMPLE, CBS_DROPDOWNLIST
constexpr LONG_PTR kDropDownBit = 0x2;  // CBS_DROPDOWN, CBS_DROPDOWNLIST

// Gives null for a combo without an edit, such as a drop-down list; callers use that to tell the
// types apart.
HWND editChild(HWND combo) { return FindWindowExA(combo, nullptr, "Edit", nullptr); }

// Turns the child's screen rectangle into one measured from the combo's window corner, which is
// also the origin of the picture. With the combo at (100, 50), a child at (103, 53) lands at (3,
// 3).
RECT rectInCombo(HWND child, const RECT& comboRect) {
  RECT rect{};
  GetWindowRect(child, &rect);
  OffsetRect(&rect, -comboRect.left, -comboRect.top);
  return rect;
}

// The children draw themselves: their areas are keyed out of the combo's picture.
void keyOutChildren(HDC image, HWND combo, const RECT& comboRect, LONG_PTR style) {
  GdiBrush key(CreateSolidBrush(kSkinColourKey));
  for (HWND child = FindWindowExA(combo, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(combo, child, nullptr, nullptr)) {
    RECT rect = rectInCombo(child, comboRect);
    // The list's area is shrunk by 2 on each side, so a rim of the combo's own picture stays
    // visible around it.
    if (hasClass(child, "ComboLBox")) InflateRect(&rect, -2, -2);
    FillRect(image, &rect, key.get());
    if (!(style & kSimpleBit)) break;  // a drop-down combo: only its edit
  }
}

void drawDropButton(GdipGraphics& graphics, const RECT& b, bool hovered) {
  const REAL x = static_cast<REAL>(b.left), y = static_cast<REAL>(b.top);
  const REAL w = static_cast<REAL>(rectWidth(b)), h = static_cast<REAL>(rectHeight(b));
  const COLORREF accent = skin.accentColour;
  GdipPath outer;
  outer.create();
  addRoundRect(outer, x, y, w - 1, h - 1, 4);
  GdipPen pen;
  pen.create(hovered ? argbFromColour(accent, 200) : argbFromColour(0x000000, 80));
  graphics.drawPath(pen, outer);
  GdipPath inner;
  inner.create();
  addRoundRect(inner, x + 1, y + 1, w - 2, h - 2, 1);
  GdipLinearGradientBrush fill;
  fill.create(PointF(x + 1, y), PointF(x + 1, y + h - 2),
              hovered ? argbFromColour(0xFFFFFF, 100) : argbFromColour(accent, 30),
              hovered ? argbFromColour(accent, 150) : argbFromColour(accent, 100));
  graphics.fillPath(fill, inner);
  if (const GdipBitmap* arrow = decodedPicture(SkinPicture::ArrowDown)) {
    const REAL aw = static_cast<REAL>(arrow->width()), ah = static_cast<REAL>(arrow->height());
    // The centred position is cut to whole pixels so the arrow is not blurred by resampling: in a
    // button 17 wide at x 0, an arrow 8 wide would start at 4.5 and is drawn at 4.
    graphics.drawImageRectRect(*arrow, static_cast<REAL>(static_cast<int>(x + (w - aw) / 2)),
                               static_cast<REAL>(static_cast<int>(y + (h - ah) / 2)), aw, ah);
  }
}

void drawListText(GdipGraphics& graphics, HWND combo, int width, int height) {
  GdipFont font;
  font.create("宋体", 12);
  GdipSolidBrush brush;
  brush.create(argbFromColour(static_cast<COLORREF>(readProp(combo, prop::kTextColour)), 255));
  GdipStringFormat format;
  format.create();
  graphics.drawString(windowText(combo), font, brush,
                      RectF(2, static_cast<REAL>((height - 12) / 2), static_cast<REAL>(width - 17),
                            static_cast<REAL>(height - 4)),
                      format);
}

void drawCombo(HDC image, HWND combo, const RECT& comboRect, bool hovered, bool focused) {
  const int width = rectWidth(comboRect), height = rectHeight(comboRect);
  const LONG_PTR style = GetWindowLongPtrA(combo, GWL_STYLE);
  {
    // This graphics object lives only in this block, so GDI+ is done with the DC before
    // keyOutChildren fills on it with plain GDI. The wash must also come before the keying:
    // blended over the key colour, it would change those pixels and the final blit would no longer
    // leave them out.
    GdipGraphics graphics;
    graphics.createFromHdc(image);
    GdipSolidBrush wash;
    wash.create(argbFromColour(
        0xFFFFFF, skin.transparentBackgrounds ? static_cast<BYTE>(skin.washAlpha) : BYTE{255}));
    graphics.fillRectangle(wash, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
  }
  keyOutChildren(image, combo, comboRect, style);
  GdipGraphics graphics;
  graphics.createFromHdc(image);
  GdipPen border;
  border.create(focused || hovered ? argbFromColour(skin.accentColour, 200)
                                   : argbFromColour(0x000000, 80));
  graphics.drawRectangle(border, 0, 0, static_cast<REAL>(width - 1), static_cast<REAL>(height - 1));
  if (style & kDropDownBit) {
    // The structure's size has to be filled in before the call, or GetComboBoxInfo fails; in that
    // case the combo is drawn without its button.
    COMBOBOXINFO info{sizeof info};
    if (GetComboBoxInfo(combo, &info)) {
      // Smoothing is on only for the rounded button; the straight border above is drawn without it
      // and stays sharp.
      graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      drawDropButton(graphics, info.rcButton, hovered);
      graphics.setSmoothingMode(Gdiplus::SmoothingModeDefault);
    }
  }
  // Only the drop-down list (3) has no edit to show its selection, so its text is drawn into the
  // picture here.
  if ((style & (kSimpleBit | kDropDownBit)) == (kSimpleBit | kDropDownBit))
    drawListText(graphics, combo, width, height);
}

bool bothSwitchesOn() { return skin.skinChildControls && skin.transparentBackgrounds; }

bool isEditNotice(WPARAM wParam) {
  const UINT code = HIWORD(wParam);
  return code == EN_VSCROLL || code == EN_HSCROLL || code == EN_CHANGE || code == EN_UPDATE;
}

}  // namespace

// Copies the selected item into the window text, which is what drawListText later shows. If the
// combo could not be registered the index is 0, and its edit is left alone as well.
void skinCombo(int windowIndex, HWND combo) {
  const int index =
      setUpControl(windowIndex, combo, &SkinWindowRecord::combos, comboSkinProc, [&](ComboSkin&) {
        const LRESULT selection = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL answers -1 when nothing is selected; the window text then stays as it is.
        if (selection < 0) return;
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, selection, 0);
        if (length < 0) return;
        // CB_GETLBTEXTLEN does not count the terminating zero that CB_GETLBTEXT writes. An item of
        // 4 characters needs a buffer of 5.
        Text text(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text.data()));
        SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      });
  if (index && skin.transparentBackgrounds) {
    if (const HWND edit = editChild(combo)) skinEdit(windowIndex, edit);
  }
}

void paintComboBox(HWND combo, std::optional<bool> hovered, std::optional<bool> focused) {
  const auto ref = controlRef(combo, &SkinWindowRecord::combos);
  if (!ref) return;
  RECT comboRect{};
  GetWindowRect(combo, &comboRect);
  const int width = rectWidth(comboRect), height = rectHeight(comboRect);
  RegisteredDc image = captureBackground(combo, RECT{0, 0, width, height});
  if (!image) return;
  drawCombo(image.get(), combo, comboRect, hovered.value_or(false),
            focused.value_or(ref.record->focused));
  {
    // A window DC is used because the picture covers the whole window, borders included; a client
    // DC could start at a different origin.
    WindowDc dc(combo, GetWindowDC(combo));
    if (dc)
      TransparentBlt(dc.get(), 0, 0, width, height, image.get(), 0, 0, width, height,
                     kSkinColourKey);
  }
  presentControl(combo, image.get(), {.area = PresentArea::Window, .key = kSkinColourKey});
}

LRESULT CALLBACK comboSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::combos);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  if (LRESULT answer = 0; answerSharedSkinMessage(window, message, wParam, answer)) return answer;
  switch (message) {
    case WM_MOVE:
      paintComboBox(window);
      break;
    case WM_SETFOCUS:
      ref.record->focused = true;
      paintComboBox(window, false, true);
      break;
    case WM_KILLFOCUS:
      // Nothing is painted here; the next paint without an explicit focus argument takes the new
      // value from the record.
      ref.record->focused = false;
      break;
    case WM_SETTEXT:
      // This only queues a paint. The new text is set by the previous procedure below, before that
      // paint arrives.
      if (editChild(window)) InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // Validates the update region, so WM_PAINT is not sent again; the drawing itself goes
      // through the window DC and covers the whole combo.
      const PaintScope paint(window);
      paintComboBox(window);
      return 0;
    }
    case WM_NCPAINT:
      paintComboBox(window);
      // The whole window: the region handed in is not used.
      return DefWindowProcA(window, message, 1, lParam);
    case WM_COMMAND:
      if (bothSwitchesOn() && reinterpret_cast<HWND>(lParam) == editChild(window) &&
          isEditNotice(wParam))
        InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, TRUE);
      break;
    case WM_CTLCOLOREDIT:
      if (skin.transparentBackgrounds && reinterpret_cast<HWND>(lParam) == editChild(window))
        return answerWithSkinBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      break;
    default:
      // Only messages without a case of their own get here, unlike in buttonSkinProc, where the
      // common handler sees every message that reaches the switch. A new case above takes its
      // message away from hover handling.
      handleCommonControlMessage(ref, window, message, kHotCombo,
                                 [window](bool hovered) { paintComboBox(window, hovered); });
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

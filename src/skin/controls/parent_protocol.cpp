/*
 * Handles, on the parent's side, the messages that skinned child controls send to their parent.
 * answerParentMessage either settles a message and fills in the answer, as for colour requests, or
 * merely reacts to it and returns false so that the previous procedure still sees it. Edits and
 * statics get a pattern brush made from controlBackgroundBitmap, while buttons and plain list
 * boxes get the null brush. Each brush is handed to keepColourAnswer, which holds it for the
 * control until the next request. Commands and notifications lead to repaints of the control or
 * its container.
 */
#include "skin/controls/parent_protocol.h"

#include <commctrl.h>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/control_common.h"
#include "skin/controls/control_paint.h"
#include "skin/controls/list_selection.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colour_answer.h"
#include "skin/core/colours.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

bool switchesOn() { return skin.skinChildControls && skin.transparentBackgrounds; }

bool isSkinnedControl(HWND control) { return control && ownerRecordOf(control) != nullptr; }

// Sets the control's text colour and a transparent background on its DC and frees the brush of
// the last answer (with its bitmap when a new one replaces it).
LRESULT answerColourRequest(HDC dc, HWND control, HBRUSH brush, bool replaceBitmap,
                            HBITMAP bitmap = nullptr) {
  SetTextColor(dc, static_cast<COLORREF>(readProp(control, prop::kTextColour)));
  SetBkMode(dc, TRANSPARENT);
  // The null brush brings no bitmap of its own, so the bitmap kept from an earlier answer is left
  // in place; a pattern brush replaces both together.
  if (replaceBitmap) {
    keepColourAnswer(control, brush, bitmap);
  } else {
    keepColourAnswer(control, brush);
  }
  // The system paints with the brush after this returns, which is why it is kept for the control
  // and not deleted here.
  return reinterpret_cast<LRESULT>(brush);
}

// The system draws nothing behind the text; the stock brush is never really deleted.
LRESULT answerWithNullBrush(HDC dc, HWND control) {
  return answerColourRequest(dc, control, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), false);
}

void onCommand(WPARAM wParam, LPARAM lParam) {
  const auto control = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands carry a zero lParam, so the null test inside isSkinnedControl
  // turns them away.
  if (!isSkinnedControl(control)) return;
  const UINT code = HIWORD(wParam);
  // The class is checked before the code because the numbers overlap between classes:
  // LBN_SELCHANGE and CBN_SELCHANGE are both 1.
  if (hasClass(control, "Edit")) {
    if (!switchesOn()) return;
    if (code == EN_CHANGE) {
      InvalidateRect(control, nullptr, TRUE);
      repaintScrollCovers(control);
    } else if (code == EN_UPDATE || code == EN_HSCROLL || code == EN_VSCROLL) {
      InvalidateRect(control, nullptr, TRUE);
    }
  } else if (hasClass(control, "ListBox")) {
    if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) InvalidateRect(control, nullptr, TRUE);
  } else if (hasClass(control, "ComboBox")) {
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) InvalidateRect(control, nullptr, TRUE);
  }
}

// Does nothing for a window that has no owner record or is not among its owner's containers, so
// callers may pass the sender of a notification unchecked.
void setContainerRepaint(HWND container) {
  SkinWindowRecord* owner = ownerRecordOf(container);
  if (!owner) return;
  if (ContainerSkin* record = recordAt(owner->containers, findRecord(owner->containers, container)))
    record->repaint = true;
}

void onNotify(const NMHDR& header) {
  // Notification codes are negative numbers kept in an unsigned field; casting both sides to int
  // compares them with the same sign.
  const int code = static_cast<int>(header.code);
  if (code == static_cast<int>(TVN_ITEMEXPANDINGA) || code == static_cast<int>(TVN_ITEMEXPANDEDA)) {
    InvalidateRect(header.hwndFrom, nullptr, TRUE);
  } else if (code == static_cast<int>(TCN_SELCHANGING)) {
    setContainerRepaint(header.hwndFrom);
  } else if (code == static_cast<int>(UDN_DELTAPOS)) {
    // The sender here is an up-down control. When it sits in a tab control it scrolls the tabs, so
    // the tab control is what needs repainting.
    const HWND parent = GetParent(header.hwndFrom);
    if (hasClass(parent, WC_TABCONTROLA)) setContainerRepaint(parent);
  }
}

void onDrawItem(const DRAWITEMSTRUCT& item) {
  // Skinned controls have an index of 1 or more; an item without one is left to the program's own
  // drawing.
  if (item.CtlType != ODT_BUTTON || readIndexProp(item.hwndItem, prop::kIndex) <= 0) return;
  const auto ref = controlRef(item.hwndItem, &SkinWindowRecord::buttons);
  if (ref && ref.record->kind == kPushButton)
    paintPushButton(item.hwndItem, item.hDC, item.itemState, item.rcItem);
}

}  // namespace

LRESULT answerWithSkinBrush(HDC dc, HWND control) {
  const HBITMAP bitmap = controlBackgroundBitmap(control);
  // If no bitmap could be made the brush is null as well, and this empty pair still replaces the
  // last answer.
  return answerColourRequest(dc, control, bitmap ? CreatePatternBrush(bitmap) : nullptr, true,
                             bitmap);
}

bool answerParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  // These two readings hold for the colour requests alone. For WM_DRAWITEM and WM_NOTIFY lParam
  // points to a structure, so control must not be used in those cases.
  const auto control = reinterpret_cast<HWND>(lParam);
  const auto dc = reinterpret_cast<HDC>(wParam);
  switch (message) {
    case WM_DRAWITEM:
      if (lParam) {
        const DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        onDrawItem(item);
      }
      return false;
    case WM_CTLCOLOREDIT:
      // The edit field inside a combo box is left to the previous procedure.
      if (!switchesOn() || !isSkinnedControl(control) || hasClass(GetParent(control), "ComboBox"))
        return false;
      answer = answerWithSkinBrush(dc, control);
      return true;
    case WM_CTLCOLORSTATIC:
      if (!switchesOn() || !isSkinnedControl(control)) return false;
      answer = answerWithSkinBrush(dc, control);
      return true;
    case WM_CTLCOLORLISTBOX:
      if (!skin.skinChildControls || !skin.transparentBackgrounds || !isSkinnedControl(control) ||
          !hasClass(control, "ListBox") ||
          (GetWindowLongPtrA(control, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        return false;
      answer = answerWithNullBrush(dc, control);
      return true;
    case WM_CTLCOLORBTN:
      if (!switchesOn() || !isSkinnedControl(control)) return false;
      answer = answerWithNullBrush(dc, control);
      return true;
    case WM_COMMAND:
      onCommand(wParam, lParam);
      return false;
    case WM_NOTIFY:
      if (lParam) {
        // List view custom drawing comes first because it may supply the result itself; whatever
        // it declines goes on to onNotify.
        if (answerListNotification(*reinterpret_cast<NMHDR*>(lParam), answer)) return true;
        const NMHDR header = *reinterpret_cast<const NMHDR*>(lParam);
        onNotify(header);
      }
      return false;
    default:
      return false;
  }
}

HBITMAP controlBackgroundBitmap(HWND control) {
  // The client area where it lies inside the window: a control with a border paints its text
  // with this brush from the client's origin.
  const RECT client = clientAreaInWindow(control);
  RegisteredDc background = captureBackground(control, client);
  if (!background) return nullptr;
  const int width = rectWidth(client), height = rectHeight(client);
  if (skin.washAlpha > 0) {
    GdipGraphics graphics;
    graphics.createFromHdc(background.get());
    GdipSolidBrush wash;
    wash.create(argbFromColour(0xFFFFFF, static_cast<BYTE>(skin.washAlpha)));
    graphics.fillRectangle(wash, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
  }
  // Made from the captured DC, not from the new memory DC below: a fresh memory DC holds a
  // monochrome bitmap, and a bitmap made to match it would lose the colours.
  const HBITMAP bitmap = CreateCompatibleBitmap(background.get(), width, height);
  if (!bitmap) return nullptr;
  const GdiMemoryDc copy(CreateCompatibleDC(background.get()));
  {
    // The inner block ends the selection before the bitmap is handed to the caller, who could not
    // delete it while a DC still held it.
    SelectedObject selected(copy.get(), bitmap);
    BitBlt(copy.get(), 0, 0, width, height, background.get(), 0, 0, SRCCOPY);
  }
  return bitmap;
}

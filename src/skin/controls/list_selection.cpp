#include "skin/controls/list_selection.h"

#include <commctrl.h>

#include "skin/controls/control_common.h"
#include "skin/controls/list_skin.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/path_paint.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

// Dark text stays readable over the accent at this strength.
constexpr BYTE kBandAlpha = 170;

bool isSkinnedListView(HWND list) {
  return skin.skinChildControls && controlRef(list, &SkinWindowRecord::lists) &&
         listKindOf(list) == ListKind::ListView;
}

// A list that hides its selection while unfocused keeps doing so.
bool showsSelection(HWND list) {
  return GetFocus() == list || (GetWindowLongPtrA(list, GWL_STYLE) & LVS_SHOWSELALWAYS);
}

// Across the whole client width, so the band does not stop where the last column ends.
void paintSelectionBand(HWND list, HDC dc, const RECT& row) {
  RECT client{};
  GetClientRect(list, &client);
  DcSurface surface(dc);
  fillRectSolid(surface.graphics(), 0, static_cast<REAL>(row.top), static_cast<REAL>(client.right),
                static_cast<REAL>(rectHeight(row)), argbFromColour(skin.accentColour, kBandAlpha));
}

LRESULT answerCustomDraw(NMLVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  // Over the skin a row's text has no box behind it, whatever text background the list was given
  // before it was skinned.
  if (skin.transparentBackgrounds) draw.clrTextBk = CLR_NONE;
  const HWND list = draw.nmcd.hdr.hwndFrom;
  if ((draw.nmcd.uItemState & CDIS_SELECTED) && showsSelection(list)) {
    paintSelectionBand(list, draw.nmcd.hdc, draw.nmcd.rc);
    // The control then draws the row as an unselected one: its text without a box behind it.
    draw.nmcd.uItemState &= ~CDIS_SELECTED;
    draw.clrTextBk = CLR_NONE;
  }
  return CDRF_DODEFAULT;
}

// The control repaints only the part of the row its own selection covers: the band's edges would
// be left behind, or missing.
void repaintSelectionChange(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED))
    return;
  const HWND list = change.hdr.hwndFrom;
  RECT row{LVIR_BOUNDS};
  if (change.iItem < 0 || !SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(change.iItem),
                                        reinterpret_cast<LPARAM>(&row))) {
    InvalidateRect(list, nullptr, TRUE);
    return;
  }
  RECT client{};
  GetClientRect(list, &client);
  row.left = client.left;
  row.right = client.right;
  InvalidateRect(list, &row, TRUE);
}

}  // namespace

bool answerListNotification(NMHDR& header, LRESULT& answer) {
  if (!isSkinnedListView(header.hwndFrom)) return false;
  if (header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
    answer = answerCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    return true;
  }
  if (header.code == static_cast<UINT>(LVN_ITEMCHANGED))
    repaintSelectionChange(reinterpret_cast<const NMLISTVIEW&>(header));
  return false;
}

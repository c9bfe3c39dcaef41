/*
 * Finds the list-type controls and headers under a parent window and puts each under the skin.
 * skinListControls and skinHeaders search by window class and hand each match to setUpControl,
 * which gets the record list, the new procedure and a callback that fills the record. Both do
 * nothing without a skin record for the window or with child skinning switched off. listKindOf
 * sorts controls by class name, and the painters use the same answer to choose how to draw.
 */
#include "skin/controls/list_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/colours.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

constexpr LONG_PTR kSortedStyle = 0x10;  // LVS_SORTASCENDING, and CBS_SORT's bit on drop lists

bool takesCovers(ListKind kind) {
  return kind == ListKind::ListBox || kind == ListKind::ListView || kind == ListKind::TreeView;
}

void skinListControl(int windowIndex, HWND control) {
  const int index = setUpControl(
      windowIndex, control, &SkinWindowRecord::lists, listSkinProc, [&](ListSkin& record) {
        // A list that is hidden now still gets both covers, created with false whatever bars it
        // has; paintListControl calls placeScrollCovers at every paint.
        if (takesCovers(listKindOf(control))) {
          const bool visible = IsWindowVisible(control) != FALSE;
          record.covers.verticalCover =
              createScrollCover(control, visible && hasVerticalScroll(control),
                                ScrollOrientation::Vertical, windowIndex);
          record.covers.horizontalCover =
              createScrollCover(control, visible && hasHorizontalScroll(control),
                                ScrollOrientation::Horizontal, windowIndex);
        }
        record.dirty = true;
      });
  // These colours prepare for the painters: CLR_NONE leaves no box behind list view text, and
  // paintTreeView keys kSkinColourKey out to let the washed skin through.
  if (index && skin.transparentBackgrounds) {
    if (hasClass(control, WC_LISTVIEWA)) SendMessageA(control, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
    if (hasClass(control, WC_TREEVIEWA)) SendMessageA(control, TVM_SETBKCOLOR, 0, kSkinColourKey);
  }
}

void skinHeader(int windowIndex, HWND header, bool withFont) {
  setUpControl(windowIndex, header, &SkinWindowRecord::headers, headerSkinProc,
               [&](HeaderSkin& record) {
                 record.buttonsStyle = styleHas(header, HDS_BUTTONS);
                 if (withFont) record.font = readControlFont(header);
                 // The record only borrows this handle, as it stood at set-up; asking for it does
                 // not pass ownership.
                 record.imageList =
                     reinterpret_cast<HIMAGELIST>(SendMessageA(header, HDM_GETIMAGELIST, 0, 0));
               });
}

}  // namespace

// Whole class names are compared, ignoring case, so a control registered under a name of its own
// comes out as Other.
ListKind listKindOf(HWND control) {
  const Text name = classNameOf(control);
  const auto is = [&](const char* className) { return lstrcmpiA(name.c_str(), className) == 0; };
  if (is(WC_LISTVIEWA)) return ListKind::ListView;
  if (is("ListBox")) return ListKind::ListBox;
  if (is("ComboLBox")) return ListKind::DropList;
  if (is(WC_TREEVIEWA)) return ListKind::TreeView;
  if (is(WC_IPADDRESSA)) return ListKind::IpAddress;
  if (is(DATETIMEPICK_CLASSA)) return ListKind::DateTime;
  return ListKind::Other;
}

void skinListControls(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  const auto take = [&](HWND control) { skinListControl(windowIndex, control); };
  forEachChildOfClass(parent, "ListBox", take);
  forEachChildOfClass(parent, "ComboBox", [&](HWND combo) {
    forEachChildOfClass(combo, "ComboLBox", [&](HWND list) {
      if (!styleHas(list, kSortedStyle)) take(list);
    });
  });
  forEachChildOfClass(parent, WC_LISTVIEWA, [&](HWND list) {
    // List views with this bit get no record in lists, so isSkinnedListView is false for them;
    // skinHeaders makes no such test and still takes their headers.
    if (!styleHas(list, kSortedStyle)) take(list);
  });
  forEachChildOfClass(parent, WC_TREEVIEWA, take);
  forEachChildOfClass(parent, WC_IPADDRESSA, take);
  forEachChildOfClass(parent, DATETIMEPICK_CLASSA, take);
}

void skinHeaders(int windowIndex, HWND parent) {
  if (!skinRecordAt(windowIndex) || !skin.skinChildControls) return;
  forEachChildOfClass(parent, WC_HEADERA,
                      [&](HWND header) { skinHeader(windowIndex, header, false); });
  // A list view's header is its own child window, looked up inside the list. Only these headers
  // have their font read into the record.
  forEachChildOfClass(parent, WC_LISTVIEWA, [&](HWND list) {
    if (const HWND header = FindWindowExA(list, nullptr, WC_HEADERA, nullptr))
      skinHeader(windowIndex, header, true);
  });
}

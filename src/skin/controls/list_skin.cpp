#include "skin/controls/list_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

constexpr LONG_PTR kSortedStyle = 0x10;  // LVS_SORTASCENDING, and CBS_SORT's bit on drop lists

void skinListControl(SkinWindowRecord& owner, int windowIndex, HWND control) {
  const int index = takeRecordSlot(owner.lists);
  ListSkin& record = *recordAt(owner.lists, index);
  record.window = control;
  record.dirty = true;
  record.previousProc = registerControl(control, listSkinProc, index, windowIndex);
  if (skin.transparentBackgrounds) {
    if (hasClass(control, WC_LISTVIEWA)) SendMessageA(control, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
    if (hasClass(control, WC_TREEVIEWA)) SendMessageA(control, TVM_SETBKCOLOR, 0, 0xFF00FF);
  }
}

void skinHeader(SkinWindowRecord& owner, int windowIndex, HWND header, bool withFont) {
  const int index = takeRecordSlot(owner.headers);
  HeaderSkin& record = *recordAt(owner.headers, index);
  record.window = header;
  record.buttonsStyle = styleHas(header, HDS_BUTTONS);
  if (withFont) record.font = readControlFont(header);
  record.previousProc = registerControl(header, headerSkinProc, index, windowIndex);
  record.imageList = reinterpret_cast<HIMAGELIST>(SendMessageA(header, HDM_GETIMAGELIST, 0, 0));
}

}  // namespace

void skinListControls(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  const auto take = [&](HWND control) { skinListControl(*owner, windowIndex, control); };
  forEachChildOfClass(parent, "ListBox", take);
  forEachChildOfClass(parent, "ComboBox", [&](HWND combo) {
    forEachChildOfClass(combo, "ComboLBox", [&](HWND list) {
      if (!styleHas(list, kSortedStyle)) take(list);
    });
  });
  forEachChildOfClass(parent, WC_LISTVIEWA, [&](HWND list) {
    if (!styleHas(list, kSortedStyle)) take(list);
  });
  forEachChildOfClass(parent, WC_TREEVIEWA, take);
  forEachChildOfClass(parent, WC_IPADDRESSA, take);
  forEachChildOfClass(parent, DATETIMEPICK_CLASSA, take);
}

void skinHeaders(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, WC_HEADERA,
                      [&](HWND header) { skinHeader(*owner, windowIndex, header, false); });
  forEachChildOfClass(parent, WC_LISTVIEWA, [&](HWND list) {
    if (const HWND header = FindWindowExA(list, nullptr, WC_HEADERA, nullptr))
      skinHeader(*owner, windowIndex, header, true);
  });
}

LRESULT CALLBACK listSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::lists);
  if (ref) handleCommonControlMessage(ref, window, message, kHotList, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

LRESULT CALLBACK headerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::headers);
  if (ref) handleCommonControlMessage(ref, window, message, kHotHeader, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

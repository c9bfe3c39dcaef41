#include "skin/controls/toolbar_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/container_skin.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"

void skinToolbars(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, TOOLBARCLASSNAMEA, [&](HWND toolbar) {
    writeProp(toolbar, prop::kBackgroundBitmap, SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    const int index = takeRecordSlot(owner->toolbars);
    ToolbarSkin& record = *recordAt(owner->toolbars, index);
    record.window = toolbar;
    record.backColour = GetSysColor(COLOR_BTNFACE);
    record.font = readControlFont(toolbar);
    record.dirty = true;
    record.previousProc = registerControl(toolbar, toolbarSkinProc, index, windowIndex, true);
    if (FindWindowExA(toolbar, nullptr, nullptr, nullptr)) {
      skinContainer(toolbar, ContainerOptions{.draw = false});
    }
  });
}

LRESULT CALLBACK toolbarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return callPreviousProc(window, message, wParam, lParam, prop::kToolbarPreviousProc);
}

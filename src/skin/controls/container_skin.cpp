#include "skin/controls/container_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/control_dispatch.h"
#include "skin/controls/parent_protocol.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

HWND nearestWidgetHost(HWND window) {
  for (HWND current = GetParent(window); current; current = GetParent(current)) {
    if (readProp(current, prop::kWidgetPaintsOwnBackground) == 1) return current;
  }
  return nullptr;
}

bool isGroupBox(HWND window) { return hasClass(window, "Button") && styleHas(window, 0x4); }

// Removes a destroyed container and renumbers the ones after it.
void forgetContainer(SkinWindowRecord& owner, int index) {
  if (index < 1 || index > static_cast<int>(owner.containers.size())) return;
  owner.containers.erase(owner.containers.begin() + (index - 1));
  if (owner.containers.empty()) owner.containers.emplace_back();
  for (std::size_t i = 0; i < owner.containers.size(); ++i) {
    if (owner.containers[i].window)
      writeProp(owner.containers[i].window, prop::kIndex, static_cast<int>(i) + 1);
  }
}

}  // namespace

void skinContainer(HWND container, const ContainerOptions& options) {
  const int windowIndex = frameIndexOf(GetAncestor(container, GA_ROOT));
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || findRecord(owner->containers, container)) return;

  const int index = takeRecordSlot(owner->containers);
  {
    ContainerSkin& record = *recordAt(owner->containers, index);
    record.window = container;
    record.fillColour = options.backColour;
    record.fillAlpha = options.alpha;
    record.framed = options.extra != 0;
    record.draw = options.draw;
    RECT client{};
    GetClientRect(container, &client);
    record.paintedWidth = client.right;
    record.paintedHeight = client.bottom;
    const bool groupBox = isGroupBox(container);
    const bool tab = hasClass(container, WC_TABCONTROLA);
    if (groupBox || tab) {
      record.draw = true;
      record.kind = tab ? kContainerTab : kContainerGroupBox;
      record.font = readControlFont(container);
    }
  }
  skinChildControls(windowIndex, container);
  // The children's set-ups may have grown the arrays: look the record up again.
  ContainerSkin& record = *recordAt(owner->containers, index);
  record.repaint = true;
  record.previousProc = registerControl(container, containerSkinProc, index, windowIndex);
  writeProp(container, prop::kWidgetAncestor,
            reinterpret_cast<LONG_PTR>(nearestWidgetHost(container)));
}

LRESULT CALLBACK containerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::containers);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  LRESULT answer = 0;
  if (answerParentMessage(window, message, wParam, lParam, answer)) return answer;
  if (message == WM_NCDESTROY) {
    const auto previous = readPropAs<WNDPROC>(window, prop::kPreviousProc);
    if (previous) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    forgetContainer(*ref.owner, ref.index);
    RemovePropA(window, prop::kIndex);
    RemovePropA(window, prop::kOwnerIndex);
  }
  return callPreviousProc(window, message, wParam, lParam);
}

/*
 * Registers containers under their skinned window, subclasses them and decides on WM_PAINT whether
 * one is drawn anew or copied from its kept image. beginContainer fills a record and
 * finishContainer installs containerSkinProc, with the children skinned in between. The procedure
 * finds its record through the one-based index stored as a window property, so that index must
 * match the record's place in the owner's array. Messages that make the image stale raise the
 * repaint flag, and paintDrawnContainer acts on it at the next WM_PAINT.
 */
#include "skin/controls/container_skin.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/controls/container_paint.h"
#include "skin/controls/parent_protocol.h"
#include "skin/core/backgrounds.h"
#include "skin/core/docked_layout.h"
#include "skin/core/fresh_backgrounds.h"
#include "skin/core/kept_image.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

// The search starts at the parent, so a window that is itself a host is not its own answer. Null
// is stored as 0 in the property.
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
  // Erasing moves later records down one place. With three containers, removing index 2 puts the
  // third in place 2, and the loop below rewrites its window's property from 3 to 2. Without that
  // its messages would find no matching record.
  owner.containers.erase(owner.containers.begin() + (index - 1));
  // The array keeps at least one entry; the blank one has no window, which is why the loop tests
  // for it.
  if (owner.containers.empty()) owner.containers.emplace_back();
  for (std::size_t i = 0; i < owner.containers.size(); ++i) {
    if (owner.containers[i].window)
      writeProp(owner.containers[i].window, prop::kIndex, static_cast<int>(i) + 1);
  }
}

}  // namespace

int beginContainer(int windowIndex, HWND container, const ContainerOptions& options) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || findRecord(owner->containers, container)) return 0;

  const int index = takeRecordSlot(owner->containers);
  // This reference is good only until another container is registered. Skinning the children can
  // do that and move the array, so callers get the index and finishContainer looks the record up
  // again.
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
    // Group boxes and tab controls are drawn whatever the options say; other containers keep the
    // requested setting.
    record.draw = true;
    record.kind = tab ? kContainerTab : kContainerGroupBox;
    record.font = readControlFont(container);
  }
  return index;
}

void finishContainer(int windowIndex, int index) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  ContainerSkin* record = owner ? recordAt(owner->containers, index) : nullptr;
  if (!record) return;
  // Raised before the subclass is in place, so the first WM_PAINT draws in full and does not copy
  // an earlier image.
  record->repaint = true;
  record->previousProc = registerControl(record->window, containerSkinProc, index, windowIndex);
  writeProp(record->window, prop::kWidgetAncestor,
            reinterpret_cast<LONG_PTR>(nearestWidgetHost(record->window)));
}

void markWindowForRepaint(HWND topLevel, bool containersOnly) {
  SkinWindowRecord* owner = skinRecordAt(frameIndexOf(topLevel));
  if (!owner) return;
  if (containersOnly) {
    markContainersForFreshBackground(*owner);
    return;
  }
  markControlsForFreshBackground(*owner);
  for (ToolbarSkin& toolbar : owner->toolbars) toolbar.dirty = true;
}

void layoutDockedWindows(int windowIndex, int containerIndex) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  ContainerSkin* record = owner ? recordAt(owner->containers, containerIndex) : nullptr;
  if (!record) return;
  RECT client{};
  GetClientRect(record->window, &client);
  layOutDockedWindows(record->dockedWindows, client.right, client.bottom, 0);
}

namespace {

LRESULT paintDrawnContainer(HWND window, int windowIndex, int index) {
  {
    // The inner block ends the paint before the transparent children are invalidated.
    const PaintScope paint(window);
    // The erase inside BeginPaint may have raised the repaint flag: read it afterwards.
    SkinWindowRecord* owner = skinRecordAt(windowIndex);
    ContainerSkin* record = owner ? recordAt(owner->containers, index) : nullptr;
    if (record && (record->repaint || record->backgroundChanged)) {
      paintContainer(windowIndex, index, paint.dc());
    } else {
      paintFromPresentCopy(window, false, paint.dc());
    }
  }
  invalidateTransparentChildren(window);
  return 0;
}

}  // namespace

LRESULT CALLBACK containerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::containers);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  LRESULT answer = 0;
  // Children's drawing requests are answered here and reach neither the switch nor the previous
  // procedure.
  if (answerParentMessage(window, message, wParam, lParam, answer)) return answer;
  const int windowIndex = readIndexProp(window, prop::kOwnerIndex);
  ContainerSkin& record = *ref.record;
  switch (message) {
    case WM_MOVE:
      if (record.draw) {
        record.repaint = true;
        // The skin behind a moved container is a different part, so the window's other controls
        // are marked as well as this one.
        markWindowForRepaint(ref.owner->window);
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_SIZE:
      record.repaint = true;
      layoutDockedWindows(windowIndex, ref.index);
      break;
    case WM_PAINT:
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      if (record.draw) return paintDrawnContainer(window, windowIndex, ref.index);
      break;
    // The erase settles how the next WM_PAINT goes: with the flag still down, as in an inactive
    // window, the kept image is copied.
    case WM_ERASEBKGND:
      // While the window is dragged its controls keep their last image; otherwise only an active
      // window has them drawn afresh.
      if (record.draw && !record.repaint && !ref.owner->moving) record.repaint = ref.owner->active;
      return answerCoveredErase(wParam);
    case WM_SHOWWINDOW:
      if (wParam) {
        const LRESULT result = callPreviousProc(window, message, wParam, lParam);
        // The previous procedure may run code that changes the arrays, so the record is looked up
        // again and `record` is not used.
        const auto shown = controlRef(window, &SkinWindowRecord::containers);
        if (shown && shown.record->draw) shown.record->repaint = true;
        return result;
      }
      break;
    case WM_SETTEXT:
      // A new caption must be drawn even where an erase would only re-copy the last image.
      if (record.draw) record.repaint = true;
      break;
    case WM_NCDESTROY: {
      restorePreviousProc(window);
      forgetKeptImages(window);
      // After this call `record` and ref.record no longer stand for this window, so nothing below
      // may use them.
      forgetContainer(*ref.owner, ref.index);
      removeProp(window, prop::kIndex);
      removeProp(window, prop::kOwnerIndex);
      break;
    }
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

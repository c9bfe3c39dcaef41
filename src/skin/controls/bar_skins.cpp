#include "skin/controls/bar_skins.h"

#include <commctrl.h>

#include "skin/controls/basic_control_proc.h"
#include "skin/core/skin_state.h"

namespace {

int tickPlacementOf(HWND trackBar) {
  if (styleHas(trackBar, TBS_NOTICKS)) return 3;
  if (styleHas(trackBar, TBS_TOP)) return 0;
  if (styleHas(trackBar, TBS_BOTH)) return 2;
  return 1;
}

}  // namespace

void skinTrackBars(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, TRACKBAR_CLASSA, [&](HWND trackBar) {
    const int index = takeRecordSlot(owner->trackBars);
    TrackBarSkin& record = *recordAt(owner->trackBars, index);
    record.window = trackBar;
    record.vertical = styleHas(trackBar, TBS_VERT);
    record.tickPlacement = tickPlacementOf(trackBar);
    record.selectionRange = styleHas(trackBar, TBS_ENABLESELRANGE);
    record.previousProc = registerControl(trackBar, trackBarSkinProc, index, windowIndex);
  });
}

void skinProgressBars(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, PROGRESS_CLASSA, [&](HWND bar) {
    const int index = takeRecordSlot(owner->progressBars);
    ProgressSkin& record = *recordAt(owner->progressBars, index);
    record.window = bar;
    record.vertical = styleHas(bar, PBS_VERTICAL);
    record.previousProc = registerControl(bar, progressSkinProc, index, windowIndex);
  });
}

void skinUpDowns(int windowIndex, HWND parent) {
  SkinWindowRecord* owner = skinRecordAt(windowIndex);
  if (!owner || !skin.skinChildControls) return;
  forEachChildOfClass(parent, UPDOWN_CLASSA, [&](HWND upDown) {
    const int index = takeRecordSlot(owner->upDowns);
    UpDownSkin& record = *recordAt(owner->upDowns, index);
    record.window = upDown;
    record.horizontal = styleHas(upDown, UDS_HORZ);
    record.previousProc = registerControl(upDown, upDownSkinProc, index, windowIndex);
  });
}

LRESULT CALLBACK trackBarSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::trackBars);
  if (ref) handleCommonControlMessage(ref, window, message, kHotTrackBar, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

LRESULT CALLBACK progressSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::progressBars);
  if (ref) handleCommonControlMessage(ref, window, message, -1, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

LRESULT CALLBACK upDownSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::upDowns);
  if (ref) handleCommonControlMessage(ref, window, message, kHotUpDown, [](bool) {});
  return callPreviousProc(window, message, wParam, lParam);
}

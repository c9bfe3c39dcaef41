#include "app/keys.h"

#include <commctrl.h>

#include "app/controls.h"
#include "app/events.h"
#include "app/list_view.h"
#include "skin/core/window_props.h"

namespace {

constexpr const char* kPreviousProcProperty = "Qv_KeysProc";
constexpr WPARAM kCtrlAChar = 1;  // the character TranslateMessage makes of Ctrl+A

// The control that had the focus when the main window was last deactivated; GUI thread only.
HWND focusBeforeDeactivation = nullptr;

bool controlDown() { return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0; }

bool isAddressBox(HWND control) { return control == 编辑框1 || control == 编辑框2; }

bool takesCtrlA(HWND control) { return isAddressBox(control) || control == 超级列表框1; }

// A disabled button takes no click, from the mouse or from a key.
void clickButton(HWND button) {
  if (button && IsWindowEnabled(button)) dispatchControlEvent(button, BN_CLICKED);
}

void chooseEveryBatchRow() {
  if (listRowCount(超级列表框1) <= 0) return;
  // Rows chosen by hand before would otherwise keep their place ahead of the others in the
  // download order.
  listSelectRow(超级列表框1, -1, false);
  SendMessageA(选择框1, BM_SETCHECK, BST_CHECKED, 0);
  dispatchControlEvent(选择框1, BN_CLICKED);
}

void onEnter(HWND control) {
  if (control == 编辑框1) {
    clickButton(按钮2);
  } else if (control == 编辑框2) {
    clickButton(按钮1);
  } else if (control == 超级列表框2) {
    dispatchControlEvent(超级列表框2, NM_DBLCLK);
  } else if (control == 超级列表框1) {
    clickButton(按钮3);
  }
}

void onCtrlA(HWND control) {
  if (isAddressBox(control)) {
    SendMessageA(control, EM_SETSEL, 0, -1);
  } else if (control == 超级列表框1) {
    chooseEveryBatchRow();
  }
}

LRESULT CALLBACK keysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      const LRESULT code = callPreviousProc(window, message, wParam, lParam, kPreviousProcProperty);
      // Without this the message loop's dialog manager takes Enter for a default button.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return code | DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      // The handlers may pump messages; the character of this key is dropped below even when
      // it arrives inside them.
      if (wParam == VK_RETURN) {
        onEnter(window);
        return 0;
      }
      if (wParam == 'A' && controlDown() && takesCtrlA(window)) {
        onCtrlA(window);
        return 0;
      }
      break;
    case WM_CHAR:
      // An edit beeps at Enter's character and a list searches its rows for either one.
      if (wParam == '\r' || (wParam == kCtrlAChar && takesCtrlA(window))) return 0;
      break;
    case WM_NCDESTROY:
      if (const WNDPROC previous = restorePreviousProc(window, kPreviousProcProperty)) {
        removeProp(window, kPreviousProcProperty);
        return CallWindowProcA(previous, window, message, wParam, lParam);
      }
      break;
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam, kPreviousProcProperty);
}

bool takeKeys(HWND control) {
  if (!control) return false;
  if (readProp(control, kPreviousProcProperty)) return true;
  return subclassKeepingPrevious(control, keysProc, kPreviousProcProperty);
}

}  // namespace

bool installMainWindowKeys() {
  for (HWND control : {编辑框1, 编辑框2, 超级列表框1, 超级列表框2}) {
    if (!takeKeys(control)) return false;
  }
  return true;
}

bool keepFocusAcrossActivation(HWND window, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    focusBeforeDeactivation = focus && IsChild(window, focus) ? focus : nullptr;
    return false;
  }
  const HWND control = focusBeforeDeactivation;
  if (HIWORD(wParam) || !control || !IsChild(window, control) || !IsWindowVisible(control) ||
      !IsWindowEnabled(control))
    return false;
  SetFocus(control);
  return true;
}

#include "app/main_window.h"

#include <commctrl.h>

#include "app/clipboard_address.h"
#include "app/controls.h"
#include "app/download_queue.h"
#include "app/drop_target.h"
#include "app/events.h"
#include "app/globals.h"
#include "app/gui_call.h"
#include "app/keys.h"
#include "app/lifecycle.h"
#include "app/list_view.h"
#include "app/main_window_skin.h"
#include "app/outside_addresses.h"
#include "app/progress_display.h"
#include "app/row_menu.h"
#include "app/row_records.h"
#include "skin/core/dpi_scale.h"

namespace {

bool registerMainWindowClass(HINSTANCE instance);

void showPageWindows(int page) {
  for (int i = 0; i < kPageCount; ++i) {
    for (HWND window : pageWindows(i)) ShowWindow(window, i == page ? SW_SHOW : SW_HIDE);
  }
}

void onNotify(const NMHDR& header) {
  if (header.hwndFrom == 超级列表框1 || header.hwndFrom == 超级列表框2)
    listTrackNotification(header);
  // Also while the window is being destroyed, when the lists' handles may be forgotten already.
  rowRecordsTrackNotification(header);
  if ((header.hwndFrom == 超级列表框1 || header.hwndFrom == 超级列表框2) &&
      header.code == NM_RCLICK) {
    onResultRowRightClicked(reinterpret_cast<const NMITEMACTIVATE&>(header));
    return;
  }
  if (header.hwndFrom == 选择夹1 && header.code == TCN_SELCHANGE) {
    const int page = currentPage();
    showPageWindows(page);
    // The tab control still takes clicks and keys on its hidden headers: the page bar follows.
    if (!pageBar.isChecked(page + 1)) pageBar.setChecked(page + 1, true);
    return;
  }
  dispatchControlEvent(header.hwndFrom, header.code);
}

// The window's size at 96 dpi.
constexpr int kMainWindowWidth = 461, kMainWindowHeight = 574;

void fitWindowToDpi(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = scaled(kMainWindowWidth), height = scaled(kMainWindowHeight);
  if (rect.right - rect.left != width || rect.bottom - rect.top != height)
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moved to a screen of another scale: the suggested rectangle keeps the window's place on the new
// screen; the controls and their font are made again at the new scale.
void onDpiChanged(HWND window, WPARAM wParam, const RECT& suggested) {
  setSkinDpi(HIWORD(wParam));
  SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  layoutMainControls();
  scaleMainWindowSkin();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool onCreate(HWND window) {
  // The screen the window opened on may have another scale than the one it was made for.
  setSkinDpi(windowDpi(window));
  fitWindowToDpi(window);
  // The theme is made ready on another thread while the controls are made.
  RECT client{};
  GetClientRect(window, &client);
  prepareMainWindowTheme(client.right, client.bottom);
  if (!createMainControls(window)) return false;
  for (HWND container : {选择夹1, 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6}) {
    if (!forwardNotifications(container)) return false;
  }
  if (!installMainWindowKeys()) return false;
  setCurrentPage(0);
  bindMainWindowEvents();
  onMainWindowCreated();
  return true;
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return onCreate(window) ? 0 : -1;
    case WM_COMMAND:
      if (lParam) dispatchControlEvent(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (lParam) onNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_MEASUREITEM:
      if (lParam && measureRowMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (lParam && drawRowMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_ACTIVATE:
      if (offerClipboardAddress(window, wParam)) return 0;
      if (keepFocusAcrossActivation(window, wParam)) return 0;
      break;
    case WM_COPYDATA:
      return lParam &&
             takeHandedOverCommandLine(window, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kOutsideAddressMessage:
      takeQueuedOutsideAddress();
      return 0;
    case WM_DPICHANGED:
      if (lParam) onDpiChanged(window, wParam, *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kGuiCallMessage:
      runSentCall(lParam);
      return 0;
    case kAcceptDropsMessage:
      acceptDroppedAddresses(window);
      return 0;
    case kLastQueueQuestionMessage:
      askAboutLastQueue();
      return 0;
    case WM_TIMER:
      if (wParam == 时钟) onProgressTimer();
      if (wParam == 时钟1) onSpeedTimer();
      return 0;
    case WM_DESTROY:
      onMainWindowDestroying();
      forgetOutsideAddresses();
      KillTimer(window, 时钟);
      KillTimer(window, 时钟1);
      clearControlEvents();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      forgetMainControls();
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool registerMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  if (GetClassInfoExA(instance, kMainWindowClass, &windowClass)) return true;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = mainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

HWND createMainWindow(HINSTANCE instance) {
  if (!registerMainWindowClass(instance)) return nullptr;
  // No WS_CAPTION or WS_THICKFRAME: the frame, the caption and its buttons are the skin's, and
  // the skin adds the system menu.
  setSkinDpi(windowDpi(nullptr));
  return CreateWindowExA(0, kMainWindowClass, kMainWindowCaption, WS_POPUP | WS_MINIMIZEBOX,
                         scaled(50), scaled(50), scaled(kMainWindowWidth),
                         scaled(kMainWindowHeight), nullptr, nullptr, instance, nullptr);
}

void setCurrentPage(int page) {
  if (!选择夹1 || page < 0 || page >= kPageCount) return;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page's controls are switched here.
  SendMessageA(选择夹1, TCM_SETCURSEL, page, 0);
  showPageWindows(page);
}

int currentPage() {
  return 选择夹1 ? static_cast<int>(SendMessageA(选择夹1, TCM_GETCURSEL, 0, 0)) : -1;
}

/*
 * Watches for the end of a download run and, when the user is in another window, flashes the
 * taskbar button and raises a balloon. The balloon needs a window for its events, so a hidden one
 * is made on first use and kept. Its procedure then takes the icon away on a click, timeout or
 * hide. Both shell calls go through a replaceable table, and one flag tells whether the icon is to
 * be added, updated or deleted.
 */
#include "app/done_notice.h"

#include <string>

#include "app/controls.h"
#include "app/main_window.h"
#include "skin/core/skin_state.h"
#include "text/encoding.h"
#include "text/unique_handle.h"

namespace {

constexpr const char* kNoticeClass = "QorvanduDoneNotice";

constexpr DoneNoticeCalls systemCalls{Shell_NotifyIconW, FlashWindowEx};
const DoneNoticeCalls* calls = &systemCalls;

using WindowOwner = UniqueHandle<NullEmptyTraits<HWND, DestroyWindow>>;
WindowOwner noticeWindow;
bool iconShown = false;

// The shell knows an icon by its window and id together, so add, modify and delete all start from
// this same pair.
NOTIFYICONDATAW iconData() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = noticeWindow.get();
  data.uID = kDoneNoticeIconId;
  return data;
}

void removeIcon() {
  if (!iconShown) return;
  // Cleared first, so a second event for the same click finds nothing left to delete.
  iconShown = false;
  NOTIFYICONDATAW data = iconData();
  calls->notifyIcon(NIM_DELETE, &data);
}

void bringMainWindowToFront() {
  if (!MainWindow) return;
  // SetForegroundWindow alone would leave a minimized window minimized.
  if (IsIconic(MainWindow)) ShowWindow(MainWindow, SW_RESTORE);
  SetForegroundWindow(MainWindow);
}

LRESULT CALLBACK noticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kDoneNoticeMessage) return DefWindowProcA(window, message, wParam, lParam);
  // Version 4 of the icon protocol puts the event in the low word.
  switch (LOWORD(lParam)) {
    case NIN_BALLOONUSERCLICK:
    case NIN_SELECT:
    case NIN_KEYSELECT:
    // Also matches if the version request failed: the older protocol sends the bare mouse message
    // in lParam.
    case WM_LBUTTONUP:
      bringMainWindowToFront();
      removeIcon();
      break;
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONHIDE:
      removeIcon();
      break;
    default:
      break;
  }
  return 0;
}

HWND ensureNoticeWindow() {
  if (noticeWindow) return noticeWindow.get();
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  // The class outlives the window, so a window made after removeDoneNotice finds it already
  // registered.
  if (!GetClassInfoExA(instance, kNoticeClass, &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = noticeProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kNoticeClass;
    if (!RegisterClassExA(&windowClass)) return nullptr;
  }
  // Message-only: it takes the icon's messages and is never shown.
  noticeWindow.reset(CreateWindowExA(0, kNoticeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     instance, nullptr));
  return noticeWindow.get();
}

// `capacity` counts characters, terminator included: a 64-character field keeps at most 63 and
// cuts the rest.
void copyWide(wchar_t* target, std::size_t capacity, const std::wstring& text) {
  lstrcpynW(target, text.c_str(), static_cast<int>(capacity));
}

void showBalloon(int videos) {
  if (!ensureNoticeWindow()) return;
  NOTIFYICONDATAW data = iconData();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = kDoneNoticeMessage;
  data.hIcon = skin.programIcon ? skin.programIcon : LoadIconA(nullptr, IDI_APPLICATION);
  const std::wstring caption = gbkToWide(kMainWindowCaption);
  copyWide(data.szTip, std::size(data.szTip), caption);
  copyWide(data.szInfoTitle, std::size(data.szInfoTitle), caption);
  copyWide(data.szInfo, std::size(data.szInfo), gbkToWide(doneNoticeText(videos)));
  data.dwInfoFlags = NIIF_INFO;
  // A notice still up from the run before is told again with the new count.
  if (iconShown) {
    calls->notifyIcon(NIM_MODIFY, &data);
    return;
  }
  // A failed add leaves the flag false, so the next run tries to add again instead of modifying.
  if (!calls->notifyIcon(NIM_ADD, &data)) return;
  iconShown = true;
  data.uVersion = NOTIFYICON_VERSION_4;
  calls->notifyIcon(NIM_SETVERSION, &data);
}

}  // namespace

// Only the pointer is kept: the table must live until another call replaces it.
void setDoneNoticeCalls(const DoneNoticeCalls* given) { calls = given ? given : &systemCalls; }

Text doneNoticeText(int videos) { return "下载完毕：" + std::to_string(videos) + " 个视频"; }

void noticeRunDone(int videos) {
  if (videos <= 0 || !MainWindow) return;
  const HWND front = GetForegroundWindow();
  // With no foreground window at all, the notice is still given.
  if (front && GetAncestor(front, GA_ROOTOWNER) == MainWindow) return;
  // Until the window is activated: the user looks when they come back.
  FLASHWINFO flash{sizeof flash, MainWindow, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
  calls->flashWindow(&flash);
  showBalloon(videos);
}

bool doneNoticeShown() { return iconShown; }

HWND doneNoticeWindow() { return noticeWindow.get(); }

// The icon goes first, because its deletion needs the window's handle.
void removeDoneNotice() {
  removeIcon();
  noticeWindow.reset();
}

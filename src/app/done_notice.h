// A word when a download run ends behind other windows: the taskbar button flashes until the
// window is activated, and an icon in the notification area shows a balloon with the count. A
// click on the balloon brings the window to the front; the icon goes with its balloon or at exit.
// GUI thread only.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "text/types.h"

// Where the notice goes: the system's calls unless a test puts its own in.
struct DoneNoticeCalls {
  BOOL(WINAPI* notifyIcon)(DWORD action, PNOTIFYICONDATAW data);
  BOOL(WINAPI* flashWindow)(PFLASHWINFO info);
};
// nullptr puts the system's calls back.
void setDoneNoticeCalls(const DoneNoticeCalls* calls);

// "下载完毕：N 个视频"
[[nodiscard]] Text doneNoticeText(int videos);

// A run of `videos` videos ended: told unless the main window (or a window it owns) is in the
// foreground.
void noticeRunDone(int videos);
// True while the notice's icon is in the notification area.
[[nodiscard]] bool doneNoticeShown();
// The window the icon's messages come to: `kDoneNoticeMessage`, the event in the low word of
// lParam (NIN_BALLOONTIMEOUT, NIN_BALLOONUSERCLICK, ...).
[[nodiscard]] HWND doneNoticeWindow();
inline constexpr UINT kDoneNoticeMessage = WM_APP + 16;
inline constexpr UINT kDoneNoticeIconId = 1;
// Takes the icon away and its window with it (before the main window is destroyed).
void removeDoneNotice();

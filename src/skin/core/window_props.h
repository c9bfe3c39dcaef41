// The window properties by which every skinned window, control and widget finds its records from
// its handle alone. A property that was never set reads as 0.
#pragma once

#include <windows.h>

namespace prop {
inline constexpr const char* kIndex = "Hw_lbID";          // own index (window table or kind array)
inline constexpr const char* kOwnerIndex = "Hw_FuID";     // index of the owning skinned window
inline constexpr const char* kPreviousProc = "Hw_hProc";  // procedure before subclassing
inline constexpr const char* kToolbarIndex = "Kj_lbID";
inline constexpr const char* kToolbarOwnerIndex = "Kj_FuID";
inline constexpr const char* kToolbarPreviousProc = "Kj_hProc";
inline constexpr const char* kTextColour = "Kj_Ztys";        // text colour for the colour answers
inline constexpr const char* kBackgroundBrush = "Kj_dxjb";   // last brush handed out
inline constexpr const char* kBackgroundBitmap = "Kj_wtjb";  // the bitmap behind that brush
// On a toolbar the same property holds its image list (not owned: the toolbar's own).
inline constexpr const char* kToolbarImages = "Kj_wtjb";
// On a skinned top-level window, its back buffer's first and current bitmaps, published on the
// window for whoever inspects it. The record's BufferDc owns both; the skin itself reads neither.
inline constexpr const char* kInitialBackBitmap = "Ck_Ycjdx";
inline constexpr const char* kBackBitmap = "Ck_wtjbdx";
inline constexpr const char* kCoveredControl = "Mngd_zct";  // on a scroll cover
inline constexpr const char* kWidgetAncestor = "Mb_zpf";    // on a container
inline constexpr const char* kWidgetIndex = "Wxk_LBID";
inline constexpr const char* kWidgetPreviousProc = "Wxk_hProc";
inline constexpr const char* kWidgetPaintsOwnBackground = "Wxk_Zpf";
inline constexpr const char* kWidgetBackgroundDc = "Wxk_Cj";
}  // namespace prop

// The skin's properties are read hundreds of times per repaint, and under Wine every GetPropA is
// a round trip to the window server. So the skin's own properties are written, removed and read
// only through these functions, which keep a mirror of them in this process (behind a lock: any
// thread may ask) and answer reads from it. The real properties stay set as well, for anyone who
// reads them directly.
[[nodiscard]] LONG_PTR readProp(HWND window, const char* name);
void writeProp(HWND window, const char* name, LONG_PTR value);
void removeProp(HWND window, const char* name);
template <typename T>
[[nodiscard]] T readPropAs(HWND window, const char* name) {
  return reinterpret_cast<T>(readProp(window, name));
}
[[nodiscard]] inline int readIndexProp(HWND window, const char* name) {
  return static_cast<int>(readProp(window, name));
}

// Subclasses a window; the previous procedure, or null when the window could not be subclassed.
[[nodiscard]] WNDPROC subclassWindow(HWND window, WNDPROC procedure);
// Subclasses a window with its previous procedure kept in the property `name` before the switch,
// so no message reaches `procedure` without it. False, the property removed again, when the window
// could not be subclassed.
[[nodiscard]] bool subclassKeepingPrevious(HWND window, WNDPROC procedure, const char* name);
// Puts back the procedure kept in the property `name` and answers it, null when none was kept.
// The property stays: the message being handled is still passed on through it.
WNDPROC restorePreviousProc(HWND window, const char* name = prop::kPreviousProc);
// Passes a message to the procedure kept in the given property (Hw_hProc by default); a window
// without one gets the default procedure.
LRESULT callPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const char* name = prop::kPreviousProc);

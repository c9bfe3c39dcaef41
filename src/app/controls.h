// The main window and its controls, by their form names. Every handle is set when the window is
// created and cleared when it is destroyed; they belong to the GUI thread.
#pragma once

#include <windows.h>

#include <span>

#include "text/types.h"

extern HWND MainWindow;

extern HWND 图片框1;  // hosts the page button bar
extern HWND 画板1;    // shows the logo
extern HWND 选择夹1;  // the three pages
extern HWND 分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6;
extern HWND 标签1, 标签2, 标签3, 标签4, 标签5;
extern HWND 编辑框1, 编辑框2;
extern HWND 按钮1, 按钮2, 按钮3;
extern HWND 按钮4, 按钮5;  // "暂停" (then "继续") and "停止" of the download queue
extern HWND 超级列表框1, 超级列表框2;
extern HWND 进度条1;
extern HWND 选择框1, 选择框2, 选择框3, 选择框4;

// Timer ids of the main window: the progress timer and the speed timer. Both are idle until a
// download starts.
constexpr UINT_PTR 时钟 = 1;
constexpr UINT_PTR 时钟1 = 2;

constexpr int kPageCount = 3;

// Creates every control of the main window at its place, with its text and parent. False when a
// control could not be created.
[[nodiscard]] bool createMainControls(HWND window);

// Places every control again at the skin's DPI and gives it a font made for that DPI (after the
// window moved to a screen of another scale).
void layoutMainControls();

// Clears the handles (the windows themselves are destroyed with their parent).
void forgetMainControls();

// True when `window`, the main window a handler started with, has been destroyed since: a handler
// that waited (and so processed messages) checks this before it touches a control again.
[[nodiscard]] bool mainWindowGone(HWND window);

// Windows directly on page `page` (zero-based) of the tab control; children of group boxes follow
// their group box.
[[nodiscard]] std::span<const HWND> pageWindows(int page);

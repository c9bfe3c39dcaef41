// The control table of the main window: kind, place, size, text and parent of every control.
#include "app/controls.h"

#include <commctrl.h>

#include <array>
#include <vector>

#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"

HWND MainWindow = nullptr;
HWND 图片框1 = nullptr;
HWND 画板1 = nullptr;
HWND 选择夹1 = nullptr;
HWND 分组框1 = nullptr, 分组框2 = nullptr, 分组框3 = nullptr, 分组框4 = nullptr, 分组框5 = nullptr,
     分组框6 = nullptr;
HWND 标签1 = nullptr, 标签2 = nullptr, 标签3 = nullptr, 标签4 = nullptr, 标签5 = nullptr;
HWND 编辑框1 = nullptr, 编辑框2 = nullptr;
HWND 按钮1 = nullptr, 按钮2 = nullptr, 按钮3 = nullptr, 按钮4 = nullptr, 按钮5 = nullptr;
HWND 超级列表框1 = nullptr, 超级列表框2 = nullptr;
HWND 进度条1 = nullptr;
HWND 选择框1 = nullptr, 选择框2 = nullptr, 选择框3 = nullptr, 选择框4 = nullptr;

namespace {

constexpr const char* kAboutText =
    "Qorvandu —— Velvora MV 下载工具\r\n"
    "\r\n"
    "单曲解析：把一首 MV 的页面链接粘贴到“单曲解析”页的地址框里，按“单曲解析”，"
    "再双击想要的清晰度，即可开始下载。文件保存在程序目录的 mv 文件夹中，以歌名和歌手命名。\r\n"
    "\r\n"
    "批量解析：把一个歌单的链接，或者某位艺人粉丝团的全部 MV "
    "页面链接，粘贴到“批量解析”页的地址框里，"
    "按“批量解析”。例如：\r\n"
    "    歌单：/playlist/1001\r\n"
    "    艺人全部 MV：/fanclub/2001/mv\r\n"
    "\r\n"
    "解析完毕后，可以用鼠标点选要下载的 MV，也可以勾选“只选超清”、“只选高清”、“只选普清”或“全选”，"
    "然后按“批量下载”。\r\n"
    "\r\n"
    "正在下载的链接保存在程序目录的“下载链接.txt”中。\r\n"
    "\r\n"
    "匆忙写成，难免粗糙，敬请包涵。";

enum class Parent { Main, Tab, Group1, Group2, Group3, Group4, Group5, Group6 };

struct ControlRow {
  HWND* handle;
  const char* className;
  DWORD style;
  DWORD exStyle;
  Parent parent;
  int x, y, width, height;
  const char* text;
  int page;  // zero-based page of the tab control for its direct children, -1 otherwise
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroup = kChild | BS_GROUPBOX | WS_CLIPSIBLINGS;
constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kList = kChild | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Tab walks into a window's children only where it is marked a control parent: the pages and the
// group boxes that hold the address boxes and the lists.
constexpr DWORD kTabParent = WS_EX_CONTROLPARENT;

// Parents come before their children.
const ControlRow kControls[] = {
    {&图片框1, "Static", kChild | SS_NOTIFY, 0, Parent::Main, 8, 32, 280, 72, "", -1},
    {&画板1, "Static", kChild | SS_NOTIFY, 0, Parent::Main, 304, 40, 136, 48, "", -1},
    {&选择夹1, WC_TABCONTROLA, kChild | WS_CLIPSIBLINGS, kTabParent, Parent::Main, 8, 112, 440, 392,
     "", -1},
    {&分组框6, "Button", kGroup, 0, Parent::Main, 8, 504, 440, 64, "", -1},
    {&标签4, "Static", kLabel, 0, Parent::Group6, 8, 16, 144, 16, "MV信息", -1},
    // The percentage needs less than half the line: its right end holds the queue's two buttons,
    // which can be pressed only while a queue runs.
    {&标签1, "Static", kLabel, 0, Parent::Group6, 152, 16, 176, 16, "下载信息", -1},
    {&按钮4, "Button", kButton | WS_DISABLED, 0, Parent::Group6, 336, 12, 44, 22, "暂停", -1},
    {&按钮5, "Button", kButton | WS_DISABLED, 0, Parent::Group6, 388, 12, 44, 22, "停止", -1},
    {&标签3, "Static", kLabel, 0, Parent::Group6, 8, 40, 144, 16, "下载速度", -1},
    {&标签2, "Static", kLabel, 0, Parent::Group6, 152, 40, 280, 16, "进度", -1},
    // Page 1: single MV.
    {&分组框3, "Button", kGroup, kTabParent, Parent::Tab, 8, 8, 336, 48, "地址", 0},
    {&编辑框1, "Edit", kEdit, WS_EX_CLIENTEDGE, Parent::Group3, 8, 16, 320, 24, "", -1},
    {&按钮2, "Button", kButton, 0, Parent::Tab, 352, 16, 80, 40, "单曲解析", 0},
    {&分组框4, "Button", kGroup, kTabParent, Parent::Tab, 8, 64, 424, 320, "分析结果", 0},
    {&超级列表框2, WC_LISTVIEWA, kList, WS_EX_CLIENTEDGE, Parent::Group4, 8, 16, 408, 296, "", -1},
    // Page 2: batch.
    {&分组框2, "Button", kGroup, kTabParent, Parent::Tab, 8, 8, 336, 48, "地址", 1},
    {&编辑框2, "Edit", kEdit, WS_EX_CLIENTEDGE, Parent::Group2, 8, 16, 320, 24, "", -1},
    {&按钮1, "Button", kButton, 0, Parent::Tab, 352, 16, 80, 40, "批量解析", 1},
    {&分组框1, "Button", kGroup, kTabParent, Parent::Tab, 8, 64, 424, 320, "分析结果", 1},
    {&超级列表框1, WC_LISTVIEWA, kList, WS_EX_CLIENTEDGE, Parent::Group1, 8, 16, 408, 240, "", -1},
    {&进度条1, PROGRESS_CLASSA, kChild, 0, Parent::Group1, 8, 264, 408, 16, "", -1},
    // "全选" ends where "只选超清" begins: overlapping it, it covered that box's square on screen
    // and took the clicks aimed at it.
    {&选择框1, "Button", kCheck, 0, Parent::Group1, 16, 288, 56, 24, "全选", -1},
    {&选择框2, "Button", kCheck, 0, Parent::Group1, 72, 288, 80, 24, "只选超清", -1},
    {&选择框3, "Button", kCheck, 0, Parent::Group1, 152, 288, 80, 24, "只选高清", -1},
    {&选择框4, "Button", kCheck, 0, Parent::Group1, 232, 288, 80, 24, "只选普清", -1},
    {&按钮3, "Button", kButton, 0, Parent::Group1, 336, 288, 80, 24, "批量下载", -1},
    // Page 3: about.
    {&分组框5, "Button", kGroup, 0, Parent::Tab, 8, 8, 424, 376, "", 2},
    {&标签5, "Static", kLabel, 0, Parent::Group5, 8, 24, 408, 344, kAboutText, -1},
};

std::array<std::vector<HWND>, kPageCount> pages;

// The controls' font; it must outlive the controls, so it is freed when they are forgotten.
GdiFont controlFont;

HWND parentWindow(Parent parent, HWND window) {
  switch (parent) {
    case Parent::Main:
      return window;
    case Parent::Tab:
      return 选择夹1;
    case Parent::Group1:
      return 分组框1;
    case Parent::Group2:
      return 分组框2;
    case Parent::Group3:
      return 分组框3;
    case Parent::Group4:
      return 分组框4;
    case Parent::Group5:
      return 分组框5;
    case Parent::Group6:
      return 分组框6;
  }
  return nullptr;
}

struct Column {
  const char* title;
  int width;
};
// The status column takes its width from the link's, so all four fit the list.
constexpr Column kResultColumns[] = {{"类型", 50}, {"MV标题", 150}, {"MV链接", 140}, {"状态", 60}};
constexpr int kResultColumnCount = 4;

void addResultColumns(HWND list) {
  for (int i = 0; i < kResultColumnCount; ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(kResultColumns[i].title);
    column.cx = scaled(kResultColumns[i].width);
    column.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

void addPageTabs() {
  static const char* titles[kPageCount] = {"1", "2", "3"};
  for (int i = 0; i < kPageCount; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(titles[i]);
    SendMessageA(选择夹1, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
}

// The controls' face, 12 pixels high at 96 dpi, made for the skin's DPI.
HFONT createControlFont() {
  return CreateFontA(-scaled(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

}  // namespace

bool createMainControls(HWND window) {
  MainWindow = window;
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  controlFont.reset(createControlFont());
  for (auto& page : pages) page.clear();

  int id = 1000;
  for (const ControlRow& row : kControls) {
    const HWND parent = parentWindow(row.parent, window);
    if (!parent) return false;
    const HWND control =
        CreateWindowExA(row.exStyle, row.className, row.text, row.style, scaled(row.x),
                        scaled(row.y), scaled(row.width), scaled(row.height), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    if (!control) return false;
    *row.handle = control;
    if (controlFont)
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont.get()), FALSE);
    if (row.page >= 0) pages[row.page].push_back(control);
  }
  addPageTabs();
  addResultColumns(超级列表框1);
  addResultColumns(超级列表框2);
  SendMessageA(进度条1, PBM_SETPOS, 0, 0);
  return true;
}

void layoutMainControls() {
  if (!MainWindow) return;
  // The new font goes to every control before the old one is freed.
  GdiFont font(createControlFont());
  for (const ControlRow& row : kControls) {
    if (!*row.handle) continue;
    SetWindowPos(*row.handle, nullptr, scaled(row.x), scaled(row.y), scaled(row.width),
                 scaled(row.height), SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) SendMessageA(*row.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  }
  if (font) controlFont = std::move(font);
  for (HWND list : {超级列表框1, 超级列表框2}) {
    for (int i = 0; i < kResultColumnCount; ++i)
      SendMessageA(list, LVM_SETCOLUMNWIDTH, i, scaled(kResultColumns[i].width));
  }
}

void forgetMainControls() {
  for (const ControlRow& row : kControls) *row.handle = nullptr;
  for (auto& page : pages) page.clear();
  MainWindow = nullptr;
  controlFont.reset();
}

bool mainWindowGone(HWND window) { return !window || MainWindow != window || !IsWindow(window); }

std::span<const HWND> pageWindows(int page) {
  if (page < 0 || page >= kPageCount) return {};
  return pages[page];
}

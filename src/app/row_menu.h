// The context menu of a result row, opened by a right click on a row of either result list:
// "复制链接" puts the row's link on the clipboard as text; "打开所在文件夹" opens the mv folder
// with the row's video selected, and is offered only while that video is there. The items are
// drawn by the program in the skin's colours. GUI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "app/mv_record.h"

inline constexpr const char* copyLinkText = "复制链接";
inline constexpr const char* openFolderText = "打开所在文件夹";
// The items' command ids.
inline constexpr UINT kCopyLinkCommand = 1;
inline constexpr UINT kOpenFolderCommand = 2;

// NM_RCLICK of a result list: the menu of the row under the click (nothing off the rows or for a
// row without a record), then the chosen item's action.
void onResultRowRightClicked(const NMITEMACTIVATE& click);

// The row's saved video in the mv folder: the file the download record names
// (app/download_record.h), else a file under the name a download of the row would take. Nothing
// when neither is there.
[[nodiscard]] std::optional<std::wstring> savedVideoFile(HWND list, const MvRecord& record);

// How a file is shown in its folder: SHOpenFolderAndSelectItems unless a test puts its own in
// (nullptr puts it back). True when it was shown.
using FileShower = bool (*)(const std::wstring& file);
void setFileShower(FileShower shower);

// The owner-drawn items: the main window hands its WM_MEASUREITEM and WM_DRAWITEM on. True when
// the item was one of this menu's.
bool measureRowMenuItem(MEASUREITEMSTRUCT& item);
bool drawRowMenuItem(const DRAWITEMSTRUCT& item);

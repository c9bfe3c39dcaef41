// The four check boxes under the batch list: "全选" selects every row, "只选超清", "只选高清" and
// "只选普清" select exactly the rows of one quality. The clicked box unchecks the other three; its
// own checked state changes the ordinary way and is not looked at. GUI thread.
#pragma once

#include <windows.h>

#include <string_view>

// `选择框1`.
void onSelectAllClicked();
// Box `box` with its quality caption ("超清", "高清" or "普清"): unchecks the other boxes and
// selects the rows whose column 0 is exactly `quality`, deselecting all others.
void onOnlyQualityClicked(HWND box, std::string_view quality);
// The click handlers of `选择框2`, `选择框3` and `选择框4`.
void onOnlySuperQualityClicked();
void onOnlyHighQualityClicked();
void onOnlyNormalQualityClicked();

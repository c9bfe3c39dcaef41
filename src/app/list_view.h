// The operations the program needs on its two report-style result lists.
//
// Every operation is one window message to the list view, so when a worker thread calls one,
// Windows carries it out on the GUI thread while the worker waits: appending a row (insert at the
// end and return the new index) is therefore a single step that two threads can never interleave.
// The selection order is kept from the list's notifications on the GUI thread; `listSelectedRows`
// is for the GUI thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "text/types.h"

void listDeleteAllRows(HWND list);
// Appends a row whose first cell is `firstCell` and which holds `key` (the item's lParam); returns
// its zero-based index, or -1.
[[nodiscard]] int listAppendRow(HWND list, const Text& firstCell, LPARAM key = 0);
bool listSetCell(HWND list, int row, int column, const Text& text);
[[nodiscard]] Text listCell(HWND list, int row, int column);
// The cell in UTF-16: the list holds its texts so whatever its window's code page, and shows
// characters code page 936 lacks.
bool listSetCellWide(HWND list, int row, int column, const std::wstring& text);
[[nodiscard]] std::wstring listCellWide(HWND list, int row, int column);
[[nodiscard]] int listRowCount(HWND list);
// Selected rows in the order they were selected.
[[nodiscard]] std::vector<int> listSelectedRows(HWND list);
void listSelectRow(HWND list, int row, bool selected);
void listScrollIntoView(HWND list, int row);

// Keeps the selection order up to date; the owner of the lists calls it for every WM_NOTIFY that
// comes from a list view.
void listTrackNotification(const NMHDR& header);

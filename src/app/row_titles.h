// The full titles of the result lists' rows. A row's title cell shows the title as the page gives
// it, also where code page 936 lacks some of its characters; the program's own texts (the links
// file, the failure list) keep the cell's code page 936 form. Beside each row lives its title in
// UTF-16, from which the video's file gets its full name.
//
// GUI thread only: the record is written by the parses (the batch's pool threads hand the write to
// the GUI thread through `runOnGuiThread`) and kept in step with the rows by the lists'
// notifications, which arrive there too.
#pragma once

#include <windows.h>

#include <string>

#include "text/types.h"

// Fills the row's title cell (column 1) and keeps the full title beside the row. `title` is the
// code page 936 form; `wideTitle` the full one (empty: none known). A title code page 936 holds
// entirely is set exactly as the code page 936 text.
void listSetTitle(HWND list, int row, const Text& title, const std::wstring& wideTitle);
// The full title kept beside the row; empty when none was kept, or when the row's title cell no
// longer shows it.
[[nodiscard]] std::wstring listRowTitle(HWND list, int row);

// Keeps the records in step with the rows; called for every WM_NOTIFY from a list view.
void rowTitlesTrackNotification(const NMHDR& header);

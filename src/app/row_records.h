// The rows of the result lists and the records behind them: a row holds its record's key (the
// item's lParam), so the record moves with its row whatever the list does to its order. A row
// shows what its record holds; the downloads are made from the records, not from the cells.
//
// GUI thread only: the batch's pool threads hand their appends and fills to the GUI thread
// (app/gui_call.h).
#pragma once

#include <windows.h>

#include <cstddef>

#include "app/mv_record.h"

// Appends a row showing the record's quality and keeps the record behind it. The title and the
// link follow with `listFillRecordRow`: the parses let the row appear before they fill it, and a
// row not yet filled has no link to download. Returns the row's index, or -1.
[[nodiscard]] int listAppendRecordRow(HWND list, MvRecord record);
// Gives the row's record its title and link and shows them: the title cell shows the code page
// 936 text where code page 936 holds the title, and the whole title where it does not.
void listFillRecordRow(HWND list, int row, const MvTitle& title, const Text& link);
// The record behind the row; nullptr for a row without one.
[[nodiscard]] const MvRecord* listRowRecord(HWND list, int row);
// How many records rows of the list hold.
[[nodiscard]] std::size_t listRecordCount(HWND list);

// Lets the records of deleted rows go; called for every WM_NOTIFY from a list view.
void rowRecordsTrackNotification(const NMHDR& header);
// Lets every record go (at start and at exit, while no list holds one).
void clearRowRecords();

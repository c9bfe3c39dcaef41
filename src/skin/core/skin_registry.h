// The skin window table: one record per skinned top-level window, in registration order. A
// window's position is its index, kept in its "Hw_lbID" property and in "Hw_FuID" of every control
// registered under it. Index 0 means "not registered". GUI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "skin/core/skin_record.h"

// Number of registered windows.
[[nodiscard]] int skinWindowCount();
// The record at a one-based index, or null when the index is out of range.
[[nodiscard]] SkinWindowRecord* skinRecordAt(int index);
// Appends a record; returns its index.
int appendSkinRecord(std::unique_ptr<SkinWindowRecord> record);

// Index of the record of the window itself, 0 when none.
[[nodiscard]] int frameIndexOf(HWND window);
// The window's own index, else the first registered ancestor's (up to the root owner), else 0.
[[nodiscard]] int ownerFrameIndexOf(HWND window);
// Index of the window among the containers of the record, 0 when none.
[[nodiscard]] int containerIndexOf(int windowIndex, HWND window);

// The record a control names in its "Hw_FuID" (or the toolbar name), null when out of range.
[[nodiscard]] SkinWindowRecord* ownerRecordOf(HWND control, bool toolbar = false);

// Removes the window's record (restoring its procedure and freeing its buffers) and renumbers
// the properties of every remaining window and control.
void unskinFrame(HWND window);

// Frees every record (process exit).
void clearSkinWindows();

// Host windows of the skin widgets: their "Hw_FuID" is recomputed after a renumbering. The widgets
// keep records of their own; a host registers with how to mark those of a top-level window for a
// fresh background (the same function for every host of a kind).
using WidgetRepaint = void (*)(HWND topLevel);
void registerWidgetHost(HWND host, WidgetRepaint repaint);
// Marks the widgets inside the top-level window for a fresh background, through the functions the
// hosts registered with.
void markWidgetsForFreshBackground(HWND topLevel);
void forgetWidgetHost(HWND host);

// List boxes, list views, tree views, drop-down lists, IP address and date-time pickers drawn by
// the skin: the control paints its own items into a memory DC that already holds the washed skin
// background; the skin draws the border and covers the scroll bars. Headers are in header_skin.h.
#pragma once

#include <windows.h>

#include "skin/controls/header_skin.h"

void skinListControls(int windowIndex, HWND parent);
void skinHeaders(int windowIndex, HWND parent);

LRESULT CALLBACK listSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The kinds of list-type control, from the class name.
enum class ListKind { Other, ListBox, DropList, ListView, TreeView, IpAddress, DateTime };
[[nodiscard]] ListKind listKindOf(HWND control);

// The frame around the client area, as the list's record says it is hovered and focused.
void paintListBorder(HWND list);

// The list's WM_PAINT: its items drawn by the control over the washed skin background.
LRESULT paintListControl(HWND list, WPARAM wParam, LPARAM lParam);

// A row inserted into a list view (list_insert.cpp): passed on with the list hidden from drawing,
// so the system does not redraw the scroll bars under the covers; what the list would have
// invalidated is invalidated afterwards.
[[nodiscard]] bool isListInsertion(HWND list, UINT message);
LRESULT passOnInsertionUndrawn(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Seen by the list's procedure first: true for the style messages of the skin's own visibility
// change, which the control must not act on; any other message while the insertion is under way
// makes the whole list repaint afterwards.
[[nodiscard]] bool swallowedWhileUndrawn(HWND list, UINT message);

// Painting of containers: the group box frame and caption, the tab control's strip and page
// frame, and the plain frame of other framed containers, on the skin behind them.
#pragma once

#include <windows.h>

// Paints the container fully, presents it and shows it on `dc` (its paint DC) or, without one,
// on a DC of its own; its children are left out. Clears its repaint flags.
void paintContainer(int windowIndex, int containerIndex, HDC dc = nullptr);

// The group box frame and caption, drawn on a capture of the group box.
void paintGroupBox(int windowIndex, int containerIndex, HDC dc);

// The tab strip and page frame, drawn on a capture of the tab control.
void paintTabControl(HWND tab, HDC dc);
// One tab. Without a DC it captures its own background and shows the tab on the control.
void paintTab(HWND tab, HDC dc, int item, bool selected, int side);

// Tab strip sides.
enum TabSide : int { kTabTop = 0, kTabLeft = 1, kTabRight = 2, kTabBottom = 3 };

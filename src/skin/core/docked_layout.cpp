/*
 * Sizes each docked window from its own offsets, skipping entries with a null handle such as the
 * empty placeholder.
 */
#include "skin/core/docked_layout.h"

void layOutDockedWindows(std::vector<DockedWindow> docked, int width, int height,
                         int fullWidthBottom) {
  for (const DockedWindow& dock : docked) {
    if (!dock.window) continue;
    if (dock.fullWidth) {
      MoveWindow(dock.window, 2, dock.top, width - 4, height - dock.top - fullWidthBottom, TRUE);
    } else {
      // Left 10 in width 200 gives 188, ending at 198.
      MoveWindow(dock.window, dock.left, dock.top, width - dock.left - 2, height - dock.top - 2,
                 TRUE);
    }
  }
}

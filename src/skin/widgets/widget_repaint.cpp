/*
 * Flags the button bars and skin panels under one root window, then invalidates them.
 */
#include "skin/widgets/widget_repaint.h"

#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/panel_record.h"

void markWidgetsForRepaint(HWND topLevel) {
  forEachButtonBar([topLevel](ButtonBarRecord& bar) {
    // The comparison is with the root ancestor, so passing a child window's handle matches
    // nothing.
    if (GetAncestor(bar.host, GA_ROOT) != topLevel) return;
    bar.needsFullRedraw = true;
    InvalidateRect(bar.host, nullptr, FALSE);
  });
  forEachSkinPanel([topLevel](PanelRecord& panel) {
    if (GetAncestor(panel.host, GA_ROOT) != topLevel) return;
    panel.needsFullPaint = panel.backgroundChanged = true;
    InvalidateRect(panel.host, nullptr, FALSE);
  });
}

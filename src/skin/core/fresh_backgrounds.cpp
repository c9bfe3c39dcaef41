#include "skin/core/fresh_backgrounds.h"

#include "skin/widgets/widget_repaint.h"

void markControlsForFreshBackground(SkinWindowRecord& record) {
  for (ContainerSkin& container : record.containers) {
    container.repaint = true;
    container.backgroundChanged = true;
  }
  for (ListSkin& list : record.lists) list.dirty = true;
  for (LabelSkin& label : record.labels) label.needsRepaint = true;
  markWidgetsForRepaint(record.window);
}

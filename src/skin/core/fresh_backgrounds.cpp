/*
 * Raises flags in the record's containers, lists and labels, then passes the window handle to
 * markWidgetsForFreshBackground; the loops themselves neither paint nor invalidate.
 */
#include "skin/core/fresh_backgrounds.h"

#include "skin/core/skin_registry.h"

void markContainersForFreshBackground(SkinWindowRecord& record) {
  for (ContainerSkin& container : record.containers) {
    container.repaint = true;
    container.backgroundChanged = true;
  }
}

void markControlsForFreshBackground(SkinWindowRecord& record) {
  markContainersForFreshBackground(record);
  for (ListSkin& list : record.lists) list.dirty = true;
  for (LabelSkin& label : record.labels) label.needsRepaint = true;
  markWidgetsForFreshBackground(record.window);
}

/*
 * Flags the record for rendering and queues a repaint; nothing is drawn here.
 */
#include "skin/core/frame_render.h"

#include "skin/core/skin_registry.h"

void refreshAfterThemeChange(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record) return;
  record->needsRender = true;
  InvalidateRect(record->window, nullptr, FALSE);
}

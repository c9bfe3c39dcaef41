#include "skin/controls/basic_control_proc.h"

void deleteColourAnswer(HWND control) {
  if (const auto brush = readPropAs<HGDIOBJ>(control, prop::kBackgroundBrush)) DeleteObject(brush);
  if (const auto bitmap = readPropAs<HGDIOBJ>(control, prop::kBackgroundBitmap))
    DeleteObject(bitmap);
  removeProp(control, prop::kBackgroundBrush);
  removeProp(control, prop::kBackgroundBitmap);
}

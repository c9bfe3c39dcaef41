#include "skin/controls/basic_control_proc.h"

void deleteColourAnswer(HWND control) {
  if (const auto brush = readPropAs<HGDIOBJ>(control, prop::kBackgroundBrush)) DeleteObject(brush);
  if (const auto bitmap = readPropAs<HGDIOBJ>(control, prop::kBackgroundBitmap))
    DeleteObject(bitmap);
  RemovePropA(control, prop::kBackgroundBrush);
  RemovePropA(control, prop::kBackgroundBitmap);
}

#include "skin/core/colour_answer.h"

#include "skin/core/window_props.h"

namespace {

// Stores `object` under the property and frees what was there. A stock object (the null brush
// of a transparent answer) is left alone by DeleteObject.
void replaceKept(HWND control, const char* name, HGDIOBJ object) {
  const auto old = readPropAs<HGDIOBJ>(control, name);
  if (object) {
    writeProp(control, name, reinterpret_cast<LONG_PTR>(object));
  } else {
    removeProp(control, name);
  }
  if (old && old != object) DeleteObject(old);
}

}  // namespace

void keepColourAnswer(HWND control, HBRUSH brush) {
  replaceKept(control, prop::kBackgroundBrush, brush);
}

void keepColourAnswer(HWND control, HBRUSH brush, HBITMAP bitmap) {
  replaceKept(control, prop::kBackgroundBrush, brush);
  replaceKept(control, prop::kBackgroundBitmap, bitmap);
}

void deleteColourAnswer(HWND control) {
  replaceKept(control, prop::kBackgroundBrush, nullptr);
  replaceKept(control, prop::kBackgroundBitmap, nullptr);
}

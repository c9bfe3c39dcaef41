/*
 * Wraps a GDI+ string format: `create` stores the native object through `adopt`, the setters
 * change it in place and report through `note`, and `deleteFormat` empties the wrapper before
 * freeing. The setters need a successful `create` first, as they work on the held handle.
 */
#include "graphics/gdip_string_format.h"

using namespace Gdiplus;

bool GdipStringFormat::deleteFormat() {
  return release<GpStringFormat>(gdip::GdipDeleteStringFormat);
}

bool GdipStringFormat::create(int flags, LANGID language) {
  GpStringFormat* created = nullptr;
  const GpStatus status = gdip::GdipCreateStringFormat(flags, language, &created);
  return adopt(status, created);
}

bool GdipStringFormat::setFlags(int flags) {
  return note(gdip::GdipSetStringFormatFlags(static_cast<GpStringFormat*>(handle_), flags));
}

// Takes the StringAlignment values: 0 near, 1 centre, 2 far; near is the right edge in
// right-to-left text.
bool GdipStringFormat::setAlign(int alignment) {
  return note(gdip::GdipSetStringFormatAlign(static_cast<GpStringFormat*>(handle_),
                                             static_cast<StringAlignment>(alignment)));
}

bool GdipStringFormat::setLineAlign(int alignment) {
  return note(gdip::GdipSetStringFormatLineAlign(static_cast<GpStringFormat*>(handle_),
                                                 static_cast<StringAlignment>(alignment)));
}

bool GdipStringFormat::setTrimming(int trimming) {
  return note(gdip::GdipSetStringFormatTrimming(static_cast<GpStringFormat*>(handle_),
                                                static_cast<StringTrimming>(trimming)));
}

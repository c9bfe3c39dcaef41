// GDI+ string formats.
#pragma once

#include "graphics/gdip_object.h"

// Alignment, trimming and flags live in the native object, not here, so settings made before a new
// `create` do not carry over to it.
class GdipStringFormat : public GdipObject {
 public:
  GdipStringFormat() = default;
  GdipStringFormat(GdipStringFormat&&) noexcept = default;
  ~GdipStringFormat() override { deleteFormat(); }

  bool deleteFormat();
  bool create(int flags = 0, LANGID language = LANG_NEUTRAL);
  bool setFlags(int flags);
  bool setAlign(int alignment);
  bool setLineAlign(int alignment);
  bool setTrimming(int trimming);
};

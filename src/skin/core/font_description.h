// A font as the skin keeps it for a control: face, size in pixels and GDI+ style bits.
#pragma once

#include "text/types.h"

inline constexpr const char* kDefaultFontFace = "宋体";

struct FontDescription {
  Text face = kDefaultFontFace;
  int size = 12;  // pixels
  int style = 0;  // GDI+ FontStyle bits: 1 bold, 2 italic, 4 underline, 8 strikeout
};

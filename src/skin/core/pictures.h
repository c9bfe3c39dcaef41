// The skin's pictures, built into the program as their encoded bytes (JPEG, PNG, GIF) and decoded
// with GDI+ where they are drawn.
#pragma once

#include <string_view>

#include "text/types.h"

enum class SkinPicture {
  Theme,                 // JPEG 1021 x 770: blue-green gradient with water drops
  MinimizeGlyph,         // PNG 26 x 18 with alpha
  MaximizeGlyph,         // PNG 26 x 18 with alpha
  RestoreGlyph,          // PNG 26 x 18 with alpha
  CloseGlyph,            // PNG 38 x 18 with alpha
  MessageBoxCloseGlyph,  // PNG 38 x 18 with alpha
  PageSingleIcon,        // PNG 256 x 256 with alpha
  PageBatchIcon,         // PNG 256 x 256 with alpha
  PageAboutIcon,         // PNG 256 x 256 with alpha
  CreditBanner,          // GIF 311 x 168, three frames of 20 hundredths
  CheckMark,             // PNG 13 x 12: dark on pure white (white pixels are not drawn)
  ArrowUp,               // PNG 7 x 4 with alpha
  ArrowDown,             // PNG 7 x 4 with alpha
  ArrowLeft,             // PNG 4 x 7 with alpha
  ArrowRight,            // PNG 4 x 7 with alpha
  SplitArrow,            // PNG 7 x 5 with alpha
};

// The encoded bytes of an embedded picture (lives for the whole run).
[[nodiscard]] std::string_view skinPictureBytes(SkinPicture picture);

// A copy as a byte set.
[[nodiscard]] ByteSet skinPicture(SkinPicture picture);

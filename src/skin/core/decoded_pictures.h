// The skin's pictures (caption glyphs, arrows, the tinted check mark, the theme and the panels'
// pictures) decoded once, on first use, and kept: decoding on every render cost the frame, the
// controls and the panels most of their pictures' time. Drawing a kept picture gives the same
// pixels as drawing a fresh decode of it. GUI thread only, where every skin painter runs; the
// pictures go before GDI+ is shut down.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "graphics/gdip_image.h"
#include "skin/core/pictures.h"

// The decoded picture of the encoded bytes; null when they do not decode. The bytes are the key:
// the same bytes from anywhere share one picture.
[[nodiscard]] const GdipBitmap* decodedPicture(std::string_view bytes);
[[nodiscard]] const GdipBitmap* decodedPicture(SkinPicture picture);
// Keeps a decode of the bytes made elsewhere (the theme's preparation thread), unless the bytes
// have one kept already.
void keepDecodedPicture(std::string_view bytes, std::unique_ptr<GdipBitmap> picture);

// The check mark tinted with `tint`: white pixels stay out, darker ones become more opaque. Kept
// per tint.
[[nodiscard]] const GdipBitmap* tintedCheckMark(COLORREF tint);

// A kept picture (one of the above) at the size it is shown at, so that a scaled screen shows it
// smoothed once, with high-quality interpolation, rather than stretched on every draw. The picture
// itself at its own size. Kept per picture and size until the scale changes.
[[nodiscard]] const GdipBitmap* pictureAtSize(const GdipBitmap* picture, int width, int height);
// Drops the resized pictures (when the screen's scale changes) and tells how many are kept.
void forgetPicturesAtSize();
[[nodiscard]] int picturesAtSizeKept();

// Drops every kept picture (before GDI+ is shut down, and in tests).
void forgetDecodedPictures();

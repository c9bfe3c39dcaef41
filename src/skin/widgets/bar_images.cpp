/*
 * Draws a button picture into a rectangle, in colour or grey, from a file or, when no file is
 * named, from bytes. A file is loaded again on each call. One that turns out to be an icon is
 * reloaded through the system at the wanted size and drawn with GDI, or turned into a bitmap first
 * when it must be grey. A picture that cannot be loaded is skipped without a report.
 */
#include "skin/widgets/bar_images.h"

#include <string>

#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"

namespace {

// A copy of the image whose red, green and blue are each (r + g + b) / 3, alpha unchanged.
bool grayCopy(const GdipImage& source, GdipBitmap& gray) {
  const int width = static_cast<int>(source.width()), height = static_cast<int>(source.height());
  if (width <= 0 || height <= 0 || !gray.create(width, height, PixelFormat32bppARGB)) return false;
  {
    // The block destroys the graphics before the bitmap is locked, so the drawing is complete when
    // the pixels are read.
    GdipGraphics onGray;
    onGray.createFromImage(gray);
    onGray.drawImageRectRect(source, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Gdiplus::BitmapData data{};
  if (!gray.lockBits(Gdiplus::Rect(0, 0, width, height),
                     Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                     data))
    return false;
  for (int y = 0; y < height; ++y) {
    // Stride is the distance in bytes between rows and can be negative in GDI+, hence the signed
    // offset.
    BYTE* row = static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      BYTE* pixel = row + 4 * x;  // blue, green, red, alpha
      // The sum is an int and cannot overflow a byte: 200 + 100 + 30 = 330 gives level 110.
      const BYTE level = static_cast<BYTE>((pixel[0] + pixel[1] + pixel[2]) / 3);
      pixel[0] = pixel[1] = pixel[2] = level;
    }
  }
  // Unlocking is what makes the changed pixels part of the bitmap, so its result decides whether
  // the copy can be used.
  return gray.unlockBits(data);
}

void drawImage(GdipGraphics& graphics, const GdipImage& image, bool gray, const RectF& rect) {
  if (!gray) {
    graphics.drawImageRectRect(image, rect.X, rect.Y, rect.Width, rect.Height);
    return;
  }
  GdipBitmap grayImage;
  if (grayCopy(image, grayImage))
    graphics.drawImageRectRect(grayImage, rect.X, rect.Y, rect.Width, rect.Height);
}

void drawIconFile(GdipGraphics& graphics, HDC dc, const std::string& file, bool gray,
                  const RectF& rect) {
  const int width = static_cast<int>(rect.Width), height = static_cast<int>(rect.Height);
  const GdiIcon icon(static_cast<HICON>(
      LoadImageA(nullptr, file.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE)));
  if (!icon) return;
  // DrawIconEx has no grey mode, so a grey icon takes the bitmap path.
  if (gray) {
    GdipBitmap bitmap;
    if (bitmap.createFromHicon(icon.get())) drawImage(graphics, bitmap, true, rect);
    return;
  }
  DrawIconEx(dc, static_cast<int>(rect.X), static_cast<int>(rect.Y), icon.get(), width, height, 0,
             nullptr, DI_NORMAL);
  // The graphics may be drawing on the same pixels.
  GdiFlush();
}

}  // namespace

void drawButtonPicture(GdipGraphics& graphics, HDC dc, const ButtonPicture& picture,
                       const RectF& rect) {
  if (picture.file.empty()) {
    // Pictures given as bytes are the program's own: decoded once and kept.
    const GdipBitmap* image = pictureAtSize(
        decodedPicture(picture.bytes), static_cast<int>(rect.Width), static_cast<int>(rect.Height));
    if (image) drawImage(graphics, *image, picture.gray, rect);
    return;
  }
  GdipBitmap image;
  const std::string file(picture.file);
  if (!image.loadFromFile(file)) return;
  if (image.rawFormat() == kImageFormatIcon) {
    image.dispose();
    drawIconFile(graphics, dc, file, picture.gray, rect);
    return;
  }
  drawImage(graphics, image, picture.gray, rect);
}

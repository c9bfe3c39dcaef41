// GDI+ images and bitmaps. An image decoded from bytes keeps its own copy of them in its
// `MemoryStream` for as long as it lives, as GDI+ requires.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/gdip_object.h"
#include "graphics/memory_stream.h"

// Standard image formats and the frame dimension, as GUID text.
inline constexpr const char* kImageFormatPng = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kImageFormatIcon = "{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kImageFormatBmp = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kFrameDimensionTime = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";

// One encoder parameter: the parameter's GUID text, the value type and the values.
struct EncoderParameterValue {
  std::string guid;
  ULONG type = 0;
  ULONG count = 0;
  void* values = nullptr;
};

class GdipImage : public GdipObject {
 public:
  GdipImage() = default;
  GdipImage(GdipImage&&) noexcept = default;
  ~GdipImage() override { dispose(); }

  // Disposes the image, then releases the bytes it was decoded from.
  bool dispose();
  bool loadFromFile(std::string_view path, bool useColourManagement = false);
  bool loadFromBytes(std::string_view bytes, bool useColourManagement = false);
  // The encoded image in the given format (its own format when empty); empty when no installed
  // encoder writes that format or the encoding fails.
  [[nodiscard]] std::string saveToBytes(std::string_view formatGuid = {},
                                        const std::vector<EncoderParameterValue>& parameters = {});
  [[nodiscard]] std::string rawFormat() const;
  [[nodiscard]] UINT width() const;
  [[nodiscard]] UINT height() const;
  [[nodiscard]] UINT frameCount(std::string_view dimensionGuid = kFrameDimensionTime) const;
  bool selectFrame(std::string_view dimensionGuid, UINT index);
  // Frame delays in hundredths of a second; false, with `delays` unchanged, when the image has
  // none.
  bool frameDelays(std::vector<int>& delays) const;

 protected:
  [[nodiscard]] Gdiplus::GpImage* nativeImage() const {
    return static_cast<Gdiplus::GpImage*>(handle_);
  }
  MemoryStream stream_;
};

class GdipBitmap : public GdipImage {
 public:
  GdipBitmap() = default;
  GdipBitmap(GdipBitmap&&) noexcept = default;

  bool loadFromFile(std::string_view path, bool useColourManagement = false);
  bool loadFromBytes(std::string_view bytes, bool useColourManagement = false);
  bool create(int width, int height, int pixelFormat = PixelFormat32bppARGB);
  // A bitmap over pixels the caller owns and keeps alive longer than the bitmap: rows `stride`
  // bytes apart (negative for bottom-up rows), the first at `bits`.
  bool createOnMemory(int width, int height, int stride, int pixelFormat, void* bits);
  bool createFromHbitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
  bool createFromHicon(HICON icon);
  // A new GDI bitmap of the image laid on the background colour; null on failure. The caller
  // owns it.
  [[nodiscard]] HBITMAP toHbitmap(ARGB background) const;
  [[nodiscard]] ARGB getPixel(int x, int y) const;
  bool setPixel(int x, int y, ARGB colour);
  // Direct access to the pixels of the rectangle in the given format (ImageLockMode flags);
  // every successful lock is followed by one unlockBits with the same data.
  bool lockBits(const Gdiplus::Rect& rect, UINT flags, int pixelFormat, Gdiplus::BitmapData& data);
  bool unlockBits(Gdiplus::BitmapData& data);

 private:
  [[nodiscard]] Gdiplus::GpBitmap* native() const {
    return static_cast<Gdiplus::GpBitmap*>(handle_);
  }
};

// Decoding encoded picture bytes the way the skin does (GDI+ flat API, from a memory stream), and
// reading back their pixels, for the picture tests.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string_view>
#include <vector>

// GDI+ started for the lifetime of the object.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool started() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

// A GDI+ bitmap decoded from bytes, with the stream it reads from (GDI+ may read the stream again
// until the bitmap is disposed, so both live together).
class DecodedPicture {
 public:
  explicit DecodedPicture(std::string_view bytes);
  ~DecodedPicture();
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;

  Gdiplus::GpBitmap* bitmap() const { return bitmap_; }
  Gdiplus::GpImage* image() const { return bitmap_; }
  UINT width() const;
  UINT height() const;
  GUID rawFormat() const;
  Gdiplus::PixelFormat pixelFormat() const;
  // The pixels of the active frame as 32-bit ARGB, row by row (empty on failure).
  std::vector<Gdiplus::ARGB> pixels() const;

 private:
  IStream* stream_ = nullptr;
  Gdiplus::GpBitmap* bitmap_ = nullptr;
};

inline BYTE alphaOf(Gdiplus::ARGB c) { return static_cast<BYTE>(c >> 24); }
inline BYTE redOf(Gdiplus::ARGB c) { return static_cast<BYTE>(c >> 16); }
inline BYTE greenOf(Gdiplus::ARGB c) { return static_cast<BYTE>(c >> 8); }
inline BYTE blueOf(Gdiplus::ARGB c) { return static_cast<BYTE>(c); }

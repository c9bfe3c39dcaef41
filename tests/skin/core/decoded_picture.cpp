// GDI+ decoding helpers for the picture tests.
#include "decoded_picture.h"

#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// If startup fails, token_ stays zero. started() then returns false and the destructor skips the
// shutdown, which must match a successful start.
GdiplusSession::GdiplusSession() {
  GdiplusStartupInput input{};
  input.GdiplusVersion = 1;
  if (GdiplusStartup(&token_, &input, nullptr) != Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) GdiplusShutdown(token_);
}

// Any failed step leaves bitmap_ null instead of throwing. The size getters then return 0 and
// pixels() returns an empty vector, so callers test bitmap() or the pixel count first.
DecodedPicture::DecodedPicture(std::string_view bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return;
  void* data = GlobalLock(memory);
  if (data == nullptr) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  // Once the stream exists it frees the memory on its last release; until then the memory is ours.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream_))) {
    GlobalFree(memory);
    stream_ = nullptr;
    return;
  }
  if (GdipCreateBitmapFromStream(stream_, &bitmap_) != Ok) bitmap_ = nullptr;
}

DecodedPicture::~DecodedPicture() {
  // The bitmap is disposed before the stream is released, because it may still read from it.
  if (bitmap_ != nullptr) GdipDisposeImage(bitmap_);
  if (stream_ != nullptr) stream_->Release();
}

UINT DecodedPicture::width() const {
  UINT w = 0;
  if (bitmap_ != nullptr) GdipGetImageWidth(bitmap_, &w);
  return w;
}

UINT DecodedPicture::height() const {
  UINT h = 0;
  if (bitmap_ != nullptr) GdipGetImageHeight(bitmap_, &h);
  return h;
}

GUID DecodedPicture::rawFormat() const {
  GUID format{};
  if (bitmap_ != nullptr) GdipGetImageRawFormat(bitmap_, &format);
  return format;
}

PixelFormat DecodedPicture::pixelFormat() const {
  PixelFormat format = 0;
  if (bitmap_ != nullptr) GdipGetImagePixelFormat(bitmap_, &format);
  return format;
}

std::vector<ARGB> DecodedPicture::pixels() const {
  const UINT w = width(), h = height();
  std::vector<ARGB> out;
  // Also covers a failed decode, since both sizes are 0 without a bitmap.
  if (w == 0 || h == 0) return out;
  GpRect rect(0, 0, static_cast<INT>(w), static_cast<INT>(h));
  BitmapData data{};
  // GDI+ converts to 32-bit ARGB while locking, so a format without alpha, such as a JPEG, reads
  // back with alpha 255.
  if (GdipBitmapLockBits(bitmap_, &rect, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) {
    return out;
  }
  out.resize(static_cast<size_t>(w) * h);
  for (UINT y = 0; y < h; ++y) {
    // Rows are Stride bytes apart, which can exceed w * 4 or be negative, hence the signed offset
    // and the copy row by row.
    const auto* row =
        static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    std::memcpy(&out[static_cast<size_t>(y) * w], row, w * sizeof(ARGB));
  }
  GdipBitmapUnlockBits(bitmap_, &data);
  return out;
}

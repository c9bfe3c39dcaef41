#include "skin/core/gdi_handles.h"

void BufferDc::select(HBITMAP bitmap) {
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
      if (bitmap) DeleteObject(bitmap);
      return;
    }
    initialBitmap_ = static_cast<HBITMAP>(GetCurrentObject(dc_, OBJ_BITMAP));
  }
  // Without a bitmap (a zero size) the DC goes back to its initial one.
  SelectObject(dc_, bitmap ? bitmap : initialBitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
}

void BufferDc::reset() {
  if (dc_) {
    if (initialBitmap_) SelectObject(dc_, initialBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  initialBitmap_ = nullptr;
}

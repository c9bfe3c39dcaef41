// Owners of the GDI handles the skin makes: objects (bitmaps, brushes, regions, pens, fonts),
// icons, window DCs, objects selected into a DC for one scope, and memory DCs with their bitmap.
#pragma once

#include <windows.h>

#include <utility>

#include "text/unique_handle.h"

using GdiBitmap = UniqueHandle<NullEmptyTraits<HBITMAP, DeleteObject>>;
using GdiBrush = UniqueHandle<NullEmptyTraits<HBRUSH, DeleteObject>>;
using GdiRegion = UniqueHandle<NullEmptyTraits<HRGN, DeleteObject>>;
using GdiFont = UniqueHandle<NullEmptyTraits<HFONT, DeleteObject>>;

// A memory DC from CreateCompatibleDC, deleted with its owner (whatever is selected into it is
// the caller's to put back first, as SelectedObject does).
using GdiMemoryDc = UniqueHandle<NullEmptyTraits<HDC, DeleteDC>>;

// An icon the skin made or loaded (not a shared one from LoadIcon), destroyed with its owner.
using GdiIcon = UniqueHandle<NullEmptyTraits<HICON, DestroyIcon>>;

// A DC of a window (GetDC), released with the owner.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(WindowDc&& other) noexcept : window_(other.window_), dc_(other.dc_) {
    other.dc_ = nullptr;
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  WindowDc& operator=(WindowDc&&) = delete;
  [[nodiscard]] HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back at the end of the scope.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A memory DC owning the bitmap selected into it. Teardown order: the initial bitmap back, the
// bitmap deleted, then the DC.
class BufferDc {
 public:
  BufferDc() = default;
  BufferDc(BufferDc&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)),
        bitmap_(std::exchange(other.bitmap_, nullptr)),
        initialBitmap_(std::exchange(other.initialBitmap_, nullptr)) {}
  BufferDc& operator=(BufferDc&& other) noexcept {
    if (this != &other) {
      reset();
      dc_ = std::exchange(other.dc_, nullptr);
      bitmap_ = std::exchange(other.bitmap_, nullptr);
      initialBitmap_ = std::exchange(other.initialBitmap_, nullptr);
    }
    return *this;
  }
  BufferDc(const BufferDc&) = delete;
  BufferDc& operator=(const BufferDc&) = delete;
  ~BufferDc() { reset(); }

  // A new DC (kept when there already is one) with the bitmap selected; the bitmap it replaces
  // is deleted, unless it is the DC's initial one.
  void select(HBITMAP bitmap);
  void reset();
  [[nodiscard]] HDC dc() const { return dc_; }
  [[nodiscard]] HBITMAP bitmap() const { return bitmap_; }
  [[nodiscard]] HBITMAP initialBitmap() const { return initialBitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HBITMAP initialBitmap_ = nullptr;
};

// The background machinery of the control skins: a copy of the skin behind a control (capture),
// the control's finished image written back into its window's composite (present), and repaints
// from that composite.
#pragma once

#include <windows.h>

#include <optional>

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"

// A registered memory DC holding the skin background behind `rect` (in the window's own
// coordinates), with the fill of a surrounding container laid over it. Empty when the window
// has no skinned owner.
[[nodiscard]] RegisteredDc captureBackground(HWND window, const RECT& rect);

// A GDI+ surface on a memory DC. On a 32-bit DIB section it draws straight into the pixels (taken
// as opaque), which under Wine is many times faster than drawing through the DC; otherwise it
// draws through the DC. The DC must not be used by GDI while the surface lives.
class DcSurface {
 public:
  explicit DcSurface(HDC dc);
  DcSurface(const DcSurface&) = delete;
  DcSurface& operator=(const DcSurface&) = delete;
  [[nodiscard]] GdipGraphics& graphics() { return graphics_; }

 private:
  GdipBitmap pixels_;  // declared first: released after the graphics on it
  GdipGraphics graphics_;
};

// The skin behind `rect` with `draw(GdipGraphics&)` done on it; empty when the window has no
// skinned owner. The graphics is released before the image is handed back.
template <typename Draw>
[[nodiscard]] RegisteredDc drawOnBackground(HWND window, const RECT& rect, Draw draw) {
  RegisteredDc image = captureBackground(window, rect);
  if (image) {
    DcSurface surface(image.get());
    draw(surface.graphics());
  }
  return image;
}

// Which part of a window its finished image covers, and so where the image goes in the composite.
enum class PresentArea {
  Client,        // the client area, placed inside equal opposite borders
  Window,        // the whole window rectangle
  AroundClient,  // the window rectangle less the client area as the system placed it
  ClientPart,    // `part` of the client area as the system placed it (the image holds the area)
};
struct PresentOptions {
  PresentArea area = PresentArea::Client;
  RECT part{};                  // ClientPart only: in client coordinates, in the image alike
  std::optional<COLORREF> key;  // pixels of this colour leave the composite as it was
  bool toolbar = false;         // the window is registered as a toolbar of its owner
};

// Copies a control's finished image into its top-level window's composite, leaving out the
// visible children that have presented themselves already (they present their own images).
void presentControl(HWND window, HDC image, const PresentOptions& options = {});

// Clips the window's visible, non-transparent children out of `dc`, a DC of the window that the
// caller holds (a paint DC, say), and returns it.
HDC clipPresentedChildren(HWND window, HDC dc);
// A DC of the window of its own, with those children clipped out; released with its owner.
[[nodiscard]] WindowDc clippedWindowDc(HWND window);

// The DC a painter copies its image to, children clipped out: the paint DC it was handed (which
// stays the caller's), or else a DC of the window's own, released at the end of the scope.
class ClippedTarget {
 public:
  ClippedTarget(HWND window, HDC given);
  [[nodiscard]] HDC get() const { return dc_; }

 private:
  std::optional<WindowDc> own_;
  HDC dc_ = nullptr;
};

// Repaints the window from its top-level window's composite with its children clipped out: on
// `dc` when given (it stays the caller's), otherwise on a DC of its own, released before it
// returns.
void paintFromPresentCopy(HWND window, bool toolbar, HDC dc = nullptr);

// A child is about to move: its container must take a fresh background.
void markParentContainerChanged(HWND window);

// Children painted from their parent's composite follow it.
void invalidateTransparentChildren(HWND window);

// Adds WS_EX_LAYERED (and WS_EX_TRANSPARENT with alsoTransparent, when neither is set).
void setLayeredStyle(HWND window, bool alsoTransparent);

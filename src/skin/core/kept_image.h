// A control's last finished image, kept with the background it was drawn on and a key naming
// everything else it shows (text, state). A later paint over the same background with the same
// key and size takes the kept pixels instead of drawing again, so the result is identical by
// construction: a changed theme, size, fill, text or hover changes the background or the key.
// Kept images belong to the GUI thread: only the skin's window procedures touch them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "skin/core/gdi_handles.h"

class KeptImage {
 public:
  // True when the background held by `image` (a 32-bit DIB DC of width x height, as a capture
  // leaves it) and the key are the kept ones; the kept image is then copied over it.
  bool restore(HDC image, int width, int height, std::string_view key);
  // Before drawing: keeps a copy of the captured background in `image` under the key.
  void keepBackground(HDC image, int width, int height, std::string_view key);
  // After drawing: keeps the finished image (only after keepBackground with the same size).
  void keepResult(HDC image);
  // Keeps a background and the image finished over it that were drawn elsewhere (32-bit DIBs of
  // width x height), under the key.
  void adopt(BufferDc background, BufferDc result, int width, int height, std::string_view key);

 private:
  BufferDc background_;
  BufferDc result_;
  int width_ = 0, height_ = 0;
  bool backgroundKept_ = false;
  bool complete_ = false;
  std::string key_;
};

// Kinds of painting that keep an image.
enum KeptKind : int {
  kKeptLabel = 1,
  kKeptContainer,
  kKeptListBorder,
  kKeptListWash,
  kKeptProgress,
  kKeptScrollBar,
  // A header's column n keeps kind kKeptHeaderColumn + n: the last kind, the numbers above it are
  // the columns'.
  kKeptHeaderColumn
};

// The control's kept image of the kind under its top-level skinned window, made on first use.
// Entries live until the control is destroyed or its top-level window unskinned.
[[nodiscard]] KeptImage* keptImageFor(HWND control, HWND topLevel, int kind);
// Drops the control's kept images (at its destruction).
void forgetKeptImages(HWND control);
// Drops the kept images of every control of a top-level window (when it is unskinned).
void forgetKeptImagesOfWindow(HWND topLevel);

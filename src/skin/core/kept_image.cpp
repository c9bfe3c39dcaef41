#include "skin/core/kept_image.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "skin/core/memory_dc.h"

namespace {

// The pixels of the DIB section selected into a DC, or null.
const BYTE* dibBits(HDC dc, int width, int height, std::size_t& size) {
  DIBSECTION section{};
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  // GetObject fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
  // smaller size, so the result is null.
  if (!bitmap || GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
      !section.dsBm.bmBits || section.dsBmih.biBitCount != 32 || section.dsBm.bmWidth != width ||
      std::abs(section.dsBmih.biHeight) != height)
    return nullptr;
  size = static_cast<std::size_t>(section.dsBm.bmWidthBytes) * static_cast<std::size_t>(height);
  return static_cast<const BYTE*>(section.dsBm.bmBits);
}

struct KeptEntry {
  HWND topLevel = nullptr;
  KeptImage image;
};

// Every kept image, by control and kind. GUI thread only: the painters and the window procedures
// that make and drop entries all run there.
std::map<std::pair<HWND, int>, KeptEntry>& keptImages() {
  static std::map<std::pair<HWND, int>, KeptEntry> entries;
  return entries;
}

}  // namespace

bool KeptImage::restore(HDC image, int width, int height, std::string_view key) {
  if (!complete_ || width != width_ || height != height_ || key != key_) return false;
  // GDI may batch drawing calls, so pending ones must reach the bitmaps before their memory is
  // read directly.
  GdiFlush();
  std::size_t size = 0, keptSize = 0;
  const BYTE* fresh = dibBits(image, width, height, size);
  const BYTE* kept = dibBits(background_.dc(), width, height, keptSize);
  if (!fresh || !kept || size != keptSize || std::memcmp(fresh, kept, size) != 0) return false;
  return BitBlt(image, 0, 0, width, height, result_.dc(), 0, 0, SRCCOPY) != FALSE;
}

void KeptImage::adopt(BufferDc background, BufferDc result, int width, int height,
                      std::string_view key) {
  complete_ = backgroundKept_ = false;
  if (!background.bitmap() || !result.bitmap()) return;
  background_ = std::move(background);
  result_ = std::move(result);
  width_ = width;
  height_ = height;
  key_.assign(key);
  backgroundKept_ = complete_ = true;
}

void KeptImage::keepBackground(HDC image, int width, int height, std::string_view key) {
  // Cleared first, so a failure below leaves an entry that restore() refuses.
  complete_ = backgroundKept_ = false;
  // Both bitmaps are reused while the size stays the same.
  if (width != width_ || height != height_ || !background_.bitmap() || !result_.bitmap()) {
    background_.select(createDib32(width, height));
    result_.select(createDib32(width, height));
    width_ = width;
    height_ = height;
  }
  if (!background_.bitmap() || !result_.bitmap()) return;
  key_.assign(key);
  backgroundKept_ = BitBlt(background_.dc(), 0, 0, width, height, image, 0, 0, SRCCOPY) != FALSE;
}

void KeptImage::keepResult(HDC image) {
  if (!backgroundKept_) return;
  // One background serves one result: a second keepResult() without a new keepBackground() does
  // nothing.
  backgroundKept_ = false;
  complete_ = BitBlt(result_.dc(), 0, 0, width_, height_, image, 0, 0, SRCCOPY) != FALSE;
}

KeptImage* keptImageFor(HWND control, HWND topLevel, int kind) {
  // Map nodes do not move, so the returned pointer holds until this entry is erased.
  KeptEntry& entry = keptImages()[{control, kind}];
  entry.topLevel = topLevel;
  return &entry.image;
}

void forgetKeptImages(HWND control) {
  std::erase_if(keptImages(),
                [control](const auto& entry) { return entry.first.first == control; });
}

void forgetKeptImagesOfWindow(HWND topLevel) {
  std::erase_if(keptImages(),
                [topLevel](const auto& entry) { return entry.second.topLevel == topLevel; });
}

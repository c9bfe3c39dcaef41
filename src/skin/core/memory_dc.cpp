/*
 * Keeps a list of memory DCs with their bitmaps, so that releaseMemoryDc() can undo the selection
 * and free everything from the DC alone. createRegisteredDc() makes a DC, selects a new bitmap and
 * enters both; releasing removes the entry before the handles are deleted.
 */
#include "skin/core/memory_dc.h"

#include <algorithm>
#include <vector>

namespace {

struct MemoryDcEntry {
  HDC dc;
  HBITMAP bitmap;
  HBITMAP initialBitmap;
};

// GUI thread only, like every painter that uses it.
std::vector<MemoryDcEntry>& entries() {
  static std::vector<MemoryDcEntry> registry;
  return registry;
}

}  // namespace

HBITMAP createDib32(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The pixel pointer is dropped: the memory belongs to the bitmap and goes with it.
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void registerMemoryDc(HDC dc, HBITMAP bitmap, HBITMAP initialBitmap) {
  if (!dc) return;
  auto& registry = entries();
  auto found = std::find_if(registry.begin(), registry.end(),
                            [dc](const MemoryDcEntry& entry) { return entry.dc == dc; });
  if (found != registry.end()) {
    // The earlier bitmap is only forgotten here, not deleted.
    found->bitmap = bitmap;
    found->initialBitmap = initialBitmap;
  } else {
    registry.push_back({dc, bitmap, initialBitmap});
  }
}

bool releaseMemoryDc(HDC dc) {
  if (!dc) return false;
  auto& registry = entries();
  auto found = std::find_if(registry.begin(), registry.end(),
                            [dc](const MemoryDcEntry& entry) { return entry.dc == dc; });
  if (found == registry.end()) return false;
  // Copied because erasing invalidates the iterator.
  const MemoryDcEntry entry = *found;
  registry.erase(found);
  // A bitmap cannot be deleted while selected, so the initial one goes back first. What gets
  // deleted is whatever was selected at that moment, not necessarily the recorded bitmap.
  const HGDIOBJ out = SelectObject(entry.dc, entry.initialBitmap);
  if (out && out != HGDI_ERROR && out != entry.initialBitmap) DeleteObject(out);
  DeleteDC(entry.dc);
  return true;
}

int registeredMemoryDcs() { return static_cast<int>(entries().size()); }

HDC createRegisteredDc(int width, int height) {
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  const HBITMAP bitmap = createDib32(width, height);
  HBITMAP initial = nullptr;
  // When no bitmap was made, as for width 0, the DC is still registered with its own initial
  // bitmap, and release then deletes just the DC.
  if (bitmap)
    initial = static_cast<HBITMAP>(SelectObject(dc, bitmap));
  else
    initial = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  registerMemoryDc(dc, bitmap, initial);
  return dc;
}

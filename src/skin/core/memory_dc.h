// 32-bit memory bitmaps and the registry of memory DCs made by the skin's primitives, so that a
// DC can be released later from the DC alone.
#pragma once

#include <windows.h>

#include "text/unique_handle.h"

// A 32-bit bottom-up DIB section; null for a zero width or height.
[[nodiscard]] HBITMAP createDib32(int width, int height);

// Enters a DC, or replaces the bitmaps of one already entered.
void registerMemoryDc(HDC dc, HBITMAP bitmap, HBITMAP initialBitmap);
// Puts the initial bitmap back, deletes the bitmap and the DC, and forgets the entry. False, and
// nothing done, for a DC the registry does not hold.
bool releaseMemoryDc(HDC dc);
// Entries now held (tests and the benchmark check that painting returns to its baseline).
[[nodiscard]] int registeredMemoryDcs();

// A new registered memory DC holding a createDib32 bitmap of the size; null when none can be made.
[[nodiscard]] HDC createRegisteredDc(int width, int height);

// Owns a registered memory DC: released through the registry at the end of its scope.
using RegisteredDc = UniqueHandle<NullEmptyTraits<HDC, releaseMemoryDc>>;

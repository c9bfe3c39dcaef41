// The program icon: resource 129 of the executable, as the skin module's start-up loads it. (That
// the program file carries it as its only icon group is the program file's test, in tests/app.)
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "skin/core/gdi_handles.h"

namespace {

// An icon group resource as windres writes it: a header and one 14-byte entry per image.
#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved, type, count;
};
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitsPerPixel;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

}  // namespace

TEST(ProgramIcon, LoadsAsResource129) {
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(0x81)), nullptr);
}

TEST(ProgramIcon, Holds16_32And48PixelImagesWithAlpha) {
  HMODULE self = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(0x81), MAKEINTRESOURCEA(14));  // group icon
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(self, found)));
  ASSERT_NE(group, nullptr);
  ASSERT_GE(SizeofResource(self, found), sizeof(IconGroupHeader));
  const auto* header = reinterpret_cast<const IconGroupHeader*>(group);
  ASSERT_EQ(header->count, 3);
  ASSERT_GE(SizeofResource(self, found), sizeof(IconGroupHeader) + 3 * sizeof(IconGroupEntry));
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + sizeof(IconGroupHeader));
  std::vector<int> sizes;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bitsPerPixel, 32);
    sizes.push_back(entries[i].width);
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const GdiIcon icon(static_cast<HICON>(
        LoadImageA(self, MAKEINTRESOURCEA(0x81), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    const GdiBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_NE(GetObjectA(colour.get(), sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
  }
}

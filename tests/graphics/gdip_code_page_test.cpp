// The text conversions at the GDI+ boundary use the ANSI code page, not the OEM one. Under the
// users' 936 both are 936 and a mix-up cannot show, so this case runs in its own test entry in a
// western locale, where ANSI is 1252 and OEM is 437 and the two read the same byte differently.
#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/gdip_object.h"

TEST(GdipCodePageTest, ConversionsInAWesternLocaleUseTheAnsiCodePage) {
  if (GetEnvironmentVariableA("QV_WESTERN_LOCALE", nullptr, 0) == 0)
    GTEST_SKIP() << "runs in the western-locale test entry";
  ASSERT_EQ(GetACP(), 1252u);
  ASSERT_NE(GetOEMCP(), GetACP());
  // 0xE9 is "é" in 1252 and "Θ" in 437.
  EXPECT_EQ(wideFromAnsi("caf\xE9"), L"caf\u00E9");
  EXPECT_EQ(ansiFromWide(L"caf\u00E9"), "caf\xE9");
}

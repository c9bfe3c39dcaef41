// The skin registry: module start, theme and options, lookups by handle and the renumbering when a
// skinned window goes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/skin_test_support.h"

namespace {

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
};

}  // namespace

TEST_F(RegistryTest, ModuleStartLeavesGdiplusRunningAndTheDefaults) {
  // Every field the start sets is first given another value, so that only the start itself can
  // bring the defaults back (the fixture's reset writes the same defaults before each test).
  skin.accentColour = 0x010203;
  skin.skinChildControls = false;
  skin.washAlpha = 7;
  skin.trackBarStyle = 0;
  skin.firstSizePending = false;
  skin.programIcon = nullptr;
  skin.gdiplusToken = 0;
  skin.guiThreadId = 0;
  // GDI+ is started a second time (its start is counted); it stays running for the other tests.
  skinModuleStart();
  EXPECT_NE(skin.gdiplusToken, 0u);
  EXPECT_EQ(skin.guiThreadId, GetCurrentThreadId());
  EXPECT_NE(skin.programIcon, nullptr);  // this test program carries the icon resource
  EXPECT_EQ(skin.accentColour, 0xDDCA22u);
  EXPECT_TRUE(skin.skinChildControls);
  EXPECT_EQ(skin.washAlpha, 160);
  EXPECT_EQ(skin.trackBarStyle, 1);
  EXPECT_TRUE(skin.firstSizePending);
}

TEST_F(RegistryTest, SetSkinThemeCases) {
  // Nothing given: nothing changes.
  skin.themeColour = 0x123456;
  skin.themePicture = "keep";
  skin.accentColour = 0x654321;
  setSkinTheme({});
  EXPECT_EQ(skin.themeColour, 0x123456u);
  EXPECT_EQ(skin.themePicture, "keep");
  EXPECT_EQ(skin.accentColour, 0x654321u);

  // Only a back colour: no picture, that colour, the default accent.
  setSkinTheme({.backColour = 0x00AA00});
  EXPECT_EQ(skin.themePicture, "");
  EXPECT_EQ(skin.themeColour, 0x00AA00u);
  EXPECT_EQ(skin.accentColour, 0xDDCA22u);

  // Accent -1 takes the new theme colour.
  setSkinTheme({.backColour = 0x0000BB, .accentColour = -1});
  EXPECT_EQ(skin.accentColour, 0x0000BBu);

  // The embedded picture, as the main window installs it: its bytes, its average colour, mode 3.
  const ByteSet theme = skinPicture(SkinPicture::Theme);
  setSkinTheme({.pictureBytes = theme, .mode = kImageStretched});
  EXPECT_EQ(skin.themePicture, theme);
  EXPECT_EQ(skin.imageMode, kImageStretched);
  EXPECT_EQ(skin.accentColour, 0xDDCA22u);
  // A picture without a mode is tiled along the top.
  setSkinTheme({.pictureBytes = theme});
  EXPECT_EQ(skin.imageMode, kImageTiledAlongTop);
}

TEST_F(RegistryTest, TheEmbeddedThemeAveragesToAMidBlueGreen) {
  const COLORREF average = themeAverageColour(skinPictureBytes(SkinPicture::Theme));
  EXPECT_LT(red(average), green(average));
  EXPECT_LT(red(average), blue(average));
  EXPECT_GE(green(average), 100);
  EXPECT_LE(green(average), 200);
  EXPECT_GE(blue(average), 100);
  EXPECT_LE(blue(average), 200);
  // A picture that cannot be decoded averages to black.
  EXPECT_EQ(themeAverageColour("not a picture"), 0u);
}

TEST_F(RegistryTest, SetSkinOptionsOfTheMainWindowTurnsTransparentBackgroundsOn) {
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  EXPECT_TRUE(skin.transparentBackgrounds);
  EXPECT_EQ(skin.washAlpha, 0);
  EXPECT_EQ(skin.trackBarStyle, 0);
  setSkinOptions({.skinChildControls = false});
  EXPECT_FALSE(skin.skinChildControls);
  EXPECT_FALSE(skin.transparentBackgrounds);
  EXPECT_EQ(skin.washAlpha, 160);
  EXPECT_EQ(skin.trackBarStyle, 1);
}

TEST_F(RegistryTest, LookupsFindTheOwningWindowThroughGroupBoxes) {
  TestFrame frame(300, 200);
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 10, 10, 200, 150, "组");
  const HWND inner = frame.addChild("Edit", 0, 10, 20, 100, 24, "", group);
  const HWND outside =
      CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(frameIndexOf(frame.window()), frame.index());
  EXPECT_EQ(frameIndexOf(group), 0);
  EXPECT_EQ(ownerFrameIndexOf(inner), frame.index());
  EXPECT_EQ(ownerFrameIndexOf(group), frame.index());
  EXPECT_EQ(ownerFrameIndexOf(outside), 0);
  EXPECT_EQ(frameIndexOf(nullptr), 0);

  EXPECT_EQ(containerIndexOf(frame.index(), group), 0);
  skinContainer(group);
  EXPECT_EQ(containerIndexOf(frame.index(), group), 1);
  EXPECT_EQ(containerIndexOf(frame.index() + 5, group), 0);
  DestroyWindow(outside);
}

TEST_F(RegistryTest, RemovingTheFirstOfTwoWindowsRenumbersTheSecondEverywhere) {
  auto first = std::make_unique<TestFrame>(200, 150, "first");
  TestFrame second(300, 200, "second");
  const HWND group = second.addChild("Button", BS_GROUPBOX, 5, 5, 280, 180, "");
  const HWND button = second.addChild("Button", BS_PUSHBUTTON, 10, 20, 80, 24, "按钮", group);
  const HWND edit = second.addChild("Edit", 0, 10, 50, 80, 24, "", group);
  const HWND list = second.addChild(WC_LISTVIEWA, LVS_REPORT, 10, 80, 200, 80, "", group);
  const HWND check = second.addChild("Button", BS_AUTOCHECKBOX, 220, 20, 60, 24, "选", group);
  skinContainer(group);
  ASSERT_EQ(second.index(), 2);
  const HWND header = FindWindowExA(list, nullptr, WC_HEADERA, nullptr);
  ASSERT_NE(header, nullptr);
  for (HWND control : {group, button, edit, list, check, header})
    EXPECT_EQ(readProp(control, prop::kOwnerIndex), 2);

  first.reset();

  EXPECT_EQ(skinWindowCount(), 1);
  EXPECT_EQ(readProp(second.window(), prop::kIndex), 1);
  for (HWND control : {group, button, edit, list, check, header})
    EXPECT_EQ(readProp(control, prop::kOwnerIndex), 1);
  EXPECT_EQ(ownerRecordOf(button), skinRecordAt(1));
}

TEST_F(RegistryTest, AControlWhoseOwnerIndexIsOutOfRangeHasNoOwnerRecord) {
  TestFrame frame(100, 100);
  const HWND control = frame.addChild("Static", 0, 0, 0, 10, 10);
  for (LONG_PTR index : {0, 2, 99, -1}) {
    writeProp(control, prop::kOwnerIndex, index);
    EXPECT_EQ(ownerRecordOf(control), nullptr) << index;
  }
  writeProp(control, prop::kOwnerIndex, 1);
  EXPECT_NE(ownerRecordOf(control), nullptr);
}

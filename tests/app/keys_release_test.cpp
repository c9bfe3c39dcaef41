// The keys let go of a control as it is destroyed, and the skin's property mirror hears of it: a
// later window under the same handle is not taken for one whose keys are already held.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>

#include "app/controls.h"
#include "app/keys.h"
#include "skin/core/window_props.h"

namespace {

// The property in which the keys keep a control's procedure, as anyone may read it off the window.
constexpr const char* kKeysProperty = "Qv_KeysProc";

LONG_PTR realProp(HWND window, const char* name) {
  return reinterpret_cast<LONG_PTR>(GetPropA(window, name));
}

}  // namespace

TEST(KeysRelease, TheMirrorAnswersWhatTheControlHoldsOnceTheKeysLetGo) {
  const HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  const std::array<HWND*, 4> slots{&编辑框1, &编辑框2, &超级列表框1, &超级列表框2};
  std::array<HWND, 4> saved{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    saved[i] = *slots[i];
    *slots[i] = CreateWindowExA(0, i < 2 ? "Edit" : WC_LISTVIEWA, "", WS_CHILD, 0, 0, 100, 20,
                                parent, nullptr, nullptr, nullptr);
  }
  const std::array<HWND, 4> controls{编辑框1, 编辑框2, 超级列表框1, 超级列表框2};
  ASSERT_TRUE(installMainWindowKeys());
  for (HWND control : controls) {
    ASSERT_NE(realProp(control, kKeysProperty), 0);
    EXPECT_EQ(readProp(control, kKeysProperty), realProp(control, kKeysProperty));
  }

  DestroyWindow(parent);
  for (HWND control : controls) {
    EXPECT_EQ(readProp(control, kKeysProperty), 0) << "the mirror still holds the keys' property";
  }
  for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = saved[i];
}

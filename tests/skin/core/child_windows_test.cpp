// The child windows of a window: listed in their order; inside a pass each window's listing is
// made once and read by every later walk of the pass, outside a pass every walk asks again.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/core/child_windows.h"
#include "skin/support/skin_test_support.h"

namespace {

constexpr const char* kClass = "QvChildWindowsTest";

HWND makeParent() { return makeTestPopup(kClass, 100, 100); }

HWND makeChild(HWND parent) {
  return CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST(ChildWindows, AWalkOutsideAPassSeesEveryChange) {
  const HWND parent = makeParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(childWindowsOf(parent).empty());
  const HWND first = makeChild(parent), second = makeChild(parent);
  // In the order the system keeps them: a new child goes below its siblings (the tab order).
  EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first, second}));
  DestroyWindow(second);
  EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first}));
  DestroyWindow(parent);
}

TEST(ChildWindows, InsideAPassEachWindowIsListedOnceAndTheNextPassListsAgain) {
  const HWND parent = makeParent(), other = makeParent();
  ASSERT_NE(parent, nullptr);
  const HWND first = makeChild(parent);
  HWND made = nullptr;
  {
    const ChildWindowsPass pass;
    EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first}));
    made = makeChild(parent);
    const HWND otherChild = makeChild(other);
    EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first})) << "the pass's listing";
    EXPECT_EQ(childWindowsOf(other), (std::vector<HWND>{otherChild})) << "first walked now";
    {
      const ChildWindowsPass inner;
      EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first})) << "an inner pass reads it";
    }
    EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first})) << "still the outer pass";
  }
  EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first, made}));
  {
    const ChildWindowsPass pass;
    EXPECT_EQ(childWindowsOf(parent), (std::vector<HWND>{first, made}));
  }
  DestroyWindow(parent);
  DestroyWindow(other);
}

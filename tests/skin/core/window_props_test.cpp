// The skin's window properties: what a read answers after writes and removals from any thread,
// and after the window is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"

namespace {

constexpr const char* kClass = "QvPropsTest";

HWND makeWindow() { return makeTestPopup(kClass, 10, 10); }

// Reads the property from the window itself with GetPropA, past readProp and its mirror, so a test
// can compare the two. An absent property gives null and so 0, the same as a stored 0.
LONG_PTR realProp(HWND window, const char* name) {
  return reinterpret_cast<LONG_PTR>(GetPropA(window, name));
}

// A window procedure in the skin's manner: it passes everything on through callPreviousProc.
LRESULT CALLBACK passingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return callPreviousProc(window, message, wParam, lParam);
}

}  // namespace

TEST(WindowProps, ReadsAnswerWhatTheWindowHoldsAfterEveryChange) {
  const HWND window = makeWindow();
  ASSERT_NE(window, nullptr);
  struct Step {
    const char* what;
    void (*change)(HWND);
    LONG_PTR expected;
  };
  // The steps share one window and run in order, each starting from what the one before left:
  // "written after removal" needs the removal just above it to show that 11 replaces the 0.
  const Step steps[] = {
      {"never set", [](HWND) {}, 0},
      {"written", [](HWND w) { writeProp(w, prop::kIndex, 7); }, 7},
      {"written again", [](HWND w) { writeProp(w, prop::kIndex, 9); }, 9},
      {"removed", [](HWND w) { removeProp(w, prop::kIndex); }, 0},
      {"written after removal", [](HWND w) { writeProp(w, prop::kIndex, 11); }, 11},
  };
  for (const Step& step : steps) {
    step.change(window);
    EXPECT_EQ(readProp(window, prop::kIndex), step.expected) << step.what;
    EXPECT_EQ(realProp(window, prop::kIndex), step.expected) << step.what;
    // A second read (from the mirror) answers the same.
    EXPECT_EQ(readProp(window, prop::kIndex), step.expected) << step.what;
  }
  // Two names for the same property text are one property.
  writeProp(window, prop::kBackgroundBitmap, 21);
  // The value goes in under one name and is read and removed under the other, so a mirror that
  // told the names apart by pointer and not by text would fail here.
  EXPECT_EQ(readProp(window, prop::kToolbarImages), 21);
  removeProp(window, prop::kToolbarImages);
  EXPECT_EQ(readProp(window, prop::kBackgroundBitmap), 0);
  EXPECT_EQ(readProp(nullptr, prop::kIndex), 0);
  DestroyWindow(window);
}

TEST(WindowProps, AnotherThreadsWritesAreReadAsTheWindowHoldsThem) {
  const HWND window = makeWindow();
  ASSERT_NE(window, nullptr);
  constexpr int kWrites = 2000;
  // The reader spins on this flag until the writer thread runs, so that reads and writes can
  // overlap.
  std::atomic<bool> started{false};
  std::thread writer([&] {
    started = true;
    for (int i = 1; i <= kWrites; ++i) {
      writeProp(window, prop::kOwnerIndex, i);
      // Removes 3, 6 and so on up to 1998, so the reader may meet a 0 between two rising values.
      // The last loop value, 2000, is not a multiple of 3 and stays until 2001 replaces it.
      if (i % 3 == 0) removeProp(window, prop::kOwnerIndex);
    }
    writeProp(window, prop::kOwnerIndex, kWrites + 1);
  });
  while (!started) Sleep(0);
  // The highest value seen so far. Zeros are left out of it, so a removal between 5 and 7 does not
  // hide a later fall back to 4.
  LONG_PTR last = 0;
  bool monotonic = true;
  for (int i = 0; i < 5000; ++i) {
    const LONG_PTR value = readProp(window, prop::kOwnerIndex);
    // Reads may see a removal (0) but never go back to an older value.
    if (value != 0 && value < last) monotonic = false;
    if (value != 0) last = value;
  }
  // After the join no write is outstanding, so the final value must be exactly 2001, and the
  // window can be destroyed without the writer still using it.
  writer.join();
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(readProp(window, prop::kOwnerIndex), kWrites + 1);
  EXPECT_EQ(realProp(window, prop::kOwnerIndex), kWrites + 1);
  DestroyWindow(window);
}

TEST(WindowProps, AWindowThatIsGoneReadsAsHavingNone) {
  const HWND window = makeWindow();
  ASSERT_NE(window, nullptr);
  // SetWindowLongPtrA returns the procedure it replaces, and that is the value stored. The
  // messages of DestroyWindow then run through passingProc and callPreviousProc, as they would for
  // a skinned window.
  writeProp(window, prop::kPreviousProc,
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(passingProc)));
  writeProp(window, prop::kIndex, 5);
  writeProp(window, prop::kOwnerIndex, 6);
  ASSERT_EQ(readProp(window, prop::kIndex), 5);
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  // The handle is stale by now, so the 5 and 6 written before must not be answered from the
  // mirror.
  EXPECT_EQ(readProp(window, prop::kIndex), 0);
  EXPECT_EQ(readProp(window, prop::kOwnerIndex), 0);
  EXPECT_EQ(readProp(window, prop::kPreviousProc), 0);
}

// The pumping delay: it waits the time asked for while the thread's windows keep working.
#include "text/delay.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <thread>

namespace {

constexpr UINT kPosted = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;

// A finer clock than the system tick count, whose 10-16 ms steps would blur the bounds below.
// (<chrono> does not compile with the GBK execution character set: it holds a literal "µs".)
ULONGLONG nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<ULONGLONG>(counter.QuadPart / (frequency.QuadPart / 1000));
}

// What the test window saw, and when (milliseconds since the delay started).
struct Seen {
  ULONGLONG start = 0;
  int timerTicks = 0;
  int posted = 0;
  ULONGLONG postedAt = 0;
  int painted = 0;
};

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* seen = reinterpret_cast<Seen*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (seen) {
    switch (message) {
      case WM_TIMER:
        ++seen->timerTicks;
        return 0;
      case kPosted:
        ++seen->posted;
        seen->postedAt = nowMs() - seen->start;
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        ++seen->painted;
        return 0;
      }
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class PumpingDelay : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "QvDelayTestWindow";
    ASSERT_TRUE(RegisterClassA(&wc));
    window_ = CreateWindowA(wc.lpszClassName, "延时", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                            nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window_);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    UnregisterClassA("QvDelayTestWindow", GetModuleHandleA(nullptr));
  }

  // Milliseconds one call of the delay takes.
  template <typename... Args>
  ULONGLONG timed(Args... args) {
    seen_.start = nowMs();
    EXPECT_TRUE(pumpingDelay(args...));
    return nowMs() - seen_.start;
  }

  HWND window_ = nullptr;
  Seen seen_;
};

TEST_F(PumpingDelay, HalfASecondWhileTheWindowKeepsHandlingMessages) {
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  ASSERT_NE(SetTimer(window_, kTimerId, 50, nullptr), 0u);
  // A message posted from another thread in the middle of the delay.
  std::thread poster([this] {
    Sleep(150);
    PostMessageA(window_, kPosted, 0, 0);
  });
  const ULONGLONG elapsed = timed(500);
  poster.join();
  KillTimer(window_, kTimerId);
  std::printf(
      "pumpingDelay(500): %llu ms, %d timer ticks, posted message handled after %llu ms, "
      "%d paints\n",
      elapsed, seen_.timerTicks, seen_.postedAt, seen_.painted);
  EXPECT_GE(elapsed, 450u);
  EXPECT_LT(elapsed, 3000u);
  EXPECT_GE(seen_.timerTicks, 3);
  EXPECT_EQ(seen_.posted, 1);
  EXPECT_GE(seen_.postedAt, 100u);
  EXPECT_LT(seen_.postedAt + 100, elapsed);  // handled when it came, not when the delay ended
  EXPECT_GE(seen_.painted, 1);               // the window shown above got painted during the delay
}

TEST_F(PumpingDelay, Units) {
  // Any other unit is the factor in milliseconds itself.
  const ULONGLONG custom = timed(3, 100);
  EXPECT_GE(custom, 270u);
  EXPECT_LT(custom, 3000u);
  const ULONGLONG milliseconds = timed(200, 0);
  EXPECT_GE(milliseconds, 180u);
  EXPECT_LT(milliseconds, 3000u);
  const ULONGLONG seconds = timed(1, 1);
  EXPECT_GE(seconds, 950u);
  EXPECT_LT(seconds, 3000u);
}

TEST_F(PumpingDelay, NothingToWaitReturnsAtOnce) {
  EXPECT_LT(timed(), 100u);
  EXPECT_LT(timed(0), 100u);
  EXPECT_LT(timed(-500), 100u);
  EXPECT_LT(timed(500, -1), 100u);
  EXPECT_LT(timed(std::nullopt, 3), 100u);
}

TEST_F(PumpingDelay, LeavesAQuitRequestForTheMessageLoop) {
  PostQuitMessage(7);
  const ULONGLONG elapsed = timed(200);
  EXPECT_GE(elapsed, 180u);
  EXPECT_LT(elapsed, 3000u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(PumpMessages, DispatchesAndKeepsQuit) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_TRUE(pumpMessages());
  PostQuitMessage(3);
  EXPECT_FALSE(pumpMessages());
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace

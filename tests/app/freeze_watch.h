// Watching the main window answer: a thread sends it WM_NULL all along and notes the longest wait.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

// Answers WM_NULL from another thread all along: the window is never frozen for longer than this.
class FreezeWatch {
 public:
  FreezeWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            DWORD_PTR result = 0;
            const ULONGLONG start = GetTickCount64();
            if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) &&
                IsWindow(window))
              ++stalls_;
            longest_ = std::max<ULONGLONG>(longest_, GetTickCount64() - start);
            Sleep(50);
          }
        }) {}
  ~FreezeWatch() {
    stop_ = true;
    thread_.join();
  }
  int stalls() const { return stalls_; }
  ULONGLONG longest() const { return longest_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> stalls_{0};
  std::atomic<ULONGLONG> longest_{0};
  std::thread thread_;
};

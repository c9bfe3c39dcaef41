// The paint benchmark's second process: asks a window of another process for full repaints, the
// frame with them, the way the system does when something uncovers it, and prints the median
// time one took and whether the window was the foreground window meanwhile.
// Usage: bench_paint_helper <window handle, decimal> <repaints>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const HWND window = reinterpret_cast<HWND>(std::strtoull(argv[1], nullptr, 10));
  const int runs = std::max(1, std::atoi(argv[2]));
  if (!IsWindow(window)) return 1;
  bool foreground = true;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    foreground = foreground && GetForegroundWindow() == window;
    const double start = nowMs();
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    times.push_back(nowMs() - start);
    // The window's thread finishes what the repaint posted before the next one is asked for.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.3f %d\n", times[times.size() / 2], foreground ? 1 : 0);
  return 0;
}

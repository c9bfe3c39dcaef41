#include "skin/core/dpi_scale.h"

#include <atomic>

namespace {

// Set on the GUI thread; the theme's preparation thread reads it too (skin/core/theme_ahead.h).
std::atomic<int> currentDpi{kBaseDpi};

using DpiForWindow = UINT(WINAPI*)(HWND);

// Looked up once: systems before Windows 10 1607 lack the function.
DpiForWindow dpiForWindowFunction() {
  static const DpiForWindow function = [] {
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<DpiForWindow>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                  : nullptr;
  }();
  return function;
}

int screenDpi() {
  const HDC screen = GetDC(nullptr);
  if (!screen) return kBaseDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int windowDpi(HWND window) {
  if (window) {
    if (const DpiForWindow function = dpiForWindowFunction()) {
      // GetDpiForWindow gives 0 for an invalid handle, which falls through to the screen DC.
      const UINT dpi = function(window);
      if (dpi > 0) return static_cast<int>(dpi);
    }
  }
  return screenDpi();
}

int skinDpi() { return currentDpi.load(std::memory_order_relaxed); }

void setSkinDpi(int dpi) { currentDpi.store(dpi > 0 ? dpi : kBaseDpi, std::memory_order_relaxed); }

int scaled(int value) { return scaledTo(value, skinDpi()); }

float scaledReal(float value) {
  const int dpi = skinDpi();
  return dpi == kBaseDpi ? value : value * static_cast<float>(dpi) / kBaseDpi;
}

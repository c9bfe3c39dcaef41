/*
 * Makes PNG pictures in memory, sends mouse messages straight to a window and opens a plain popup
 * placed clear of neighbouring tests. The mouse helpers go through SendMessageA, so the handler
 * has finished when they return and the real pointer stays where it was.
 */
#include "skin/widgets/widget_test_support.h"

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "skin/core/colours.h"
#include "skin/support/skin_test_support.h"

ByteSet solidPicture(int width, int height, COLORREF colour) {
  GdipBitmap bitmap;
  bitmap.create(width, height);
  {
    // The inner scope ends the graphics object before the bitmap is encoded.
    GdipGraphics graphics;
    graphics.createFromImage(bitmap);
    graphics.clear(argbFromColour(colour));
  }
  return bitmap.saveToBytes(kImageFormatPng);
}

void clickAt(HWND window, int x, int y) {
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void moveTo(HWND window, int x, int y) { SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

PlainWindow::PlainWindow(int width, int height) {
  ensureSkinModule();
  window_ = CreateWindowExA(0, "Static", "", WS_POPUP | SS_NOTIFY, 0, 0, width, height, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  keepUnderPointer(window_);
}

PlainWindow::~PlainWindow() {
  // A test may have destroyed the window itself already.
  if (IsWindow(window_)) DestroyWindow(window_);
}

void keepUnderPointer(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 720, 560, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

bool closeTo(COLORREF a, COLORREF b, int tolerance) { return colourDistance(a, b) <= tolerance; }

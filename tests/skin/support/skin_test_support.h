// Shared code of the skin tests: the skin module started once, a skinned test window with a
// patterned back buffer, pixel reading, and the accounting of live GDI+ objects and memory DCs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Starts the skin module (GDI+, icon, defaults) once per process and resets the skin options.
void ensureSkinModule();

// Registers a top-level window class for tests: double clicks, the arrow cursor and the button-face
// background.
void registerTestWindowClass(const char* className, WNDPROC procedure = DefWindowProcA);
// A hidden popup window of that class (registered first), width × height at (0, 0).
[[nodiscard]] HWND makeTestPopup(const char* className, int width, int height);

// The colour the test back buffer holds at (x, y): distinct per pixel, opaque.
[[nodiscard]] COLORREF patternColour(int x, int y);

// Registers an existing window as a skinned window by hand, its back buffer and composite filled
// with the pattern; returns its index. unskinFrame removes it.
int registerPatternedWindow(HWND window);

// A visible popup registered as a skinned window by hand: its back buffer and composite hold the
// pattern. The window procedure passes everything to DefWindowProcA.
class TestFrame {
 public:
  TestFrame(int width, int height, const char* title = "skin test");
  ~TestFrame();
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;

  [[nodiscard]] HWND window() const { return window_; }
  [[nodiscard]] int index() const;
  // A child control of the frame (or of `parent`), visible.
  HWND addChild(const char* className, DWORD style, int x, int y, int width, int height,
                const char* text = "", HWND parent = nullptr, DWORD exStyle = 0);

 private:
  HWND window_ = nullptr;
};

// Has the window answer its children's parent-side messages (owner drawing, colour requests,
// notifications) the way a skinned window's procedure does.
void answerParentProtocol(HWND window);

// The pixel of the window's composite at (x, y) in the window's client coordinates.
[[nodiscard]] COLORREF compositeAt(HWND window, int x, int y);
// The control's client area as it stands in its window's composite and on its own DC, row by row.
[[nodiscard]] std::vector<COLORREF> compositeImage(HWND control);
[[nodiscard]] std::vector<COLORREF> screenImage(HWND control);

// The colour of `over` laid at `alpha` on `under`, as GDI+ composes it.
[[nodiscard]] COLORREF blend(COLORREF under, COLORREF over, int alpha);

// The pixel at (x, y) of a DC (memory or window).
[[nodiscard]] COLORREF pixelAt(HDC dc, int x, int y);

// Live GDI+ objects and registered memory DCs at one moment.
struct SkinAccounting {
  long gdipObjects;
  int memoryDcs;
  static SkinAccounting now();
  bool operator==(const SkinAccounting&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SkinAccounting& accounting);

// Channels of a COLORREF.
[[nodiscard]] inline int red(COLORREF c) { return GetRValue(c); }
[[nodiscard]] inline int green(COLORREF c) { return GetGValue(c); }
[[nodiscard]] inline int blue(COLORREF c) { return GetBValue(c); }
// Largest channel difference between two colours.
[[nodiscard]] int colourDistance(COLORREF a, COLORREF b);

#include "skin/support/skin_test_support.h"

#include <cstdlib>
#include <memory>
#include <ostream>

#include "graphics/gdip_object.h"
#include "skin/core/memory_dc.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"

namespace {

constexpr const char* kTestFrameClass = "QvSkinTestFrame";

void registerTestFrameClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kTestFrameClass;
  registered = RegisterClassExA(&windowClass) != 0;
}

// Writes the pattern straight into the DIB's bits (bottom-up rows, BGRA).
void fillPattern(HBITMAP bitmap, int width, int height) {
  DIBSECTION section{};
  if (!GetObjectA(bitmap, sizeof section, &section) || !section.dsBm.bmBits) return;
  auto* bits = static_cast<DWORD*>(section.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    DWORD* row = bits + static_cast<std::size_t>(height - 1 - y) * width;
    for (int x = 0; x < width; ++x) {
      const COLORREF c = patternColour(x, y);
      row[x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
}

}  // namespace

void ensureSkinModule() {
  static bool started = false;
  if (!started) {
    skinModuleStart();
    started = true;
  }
  skin = SkinState{.accentColour = kDefaultAccentColour,
                   .programIcon = skin.programIcon,
                   .gdiplusToken = skin.gdiplusToken,
                   .guiThreadId = skin.guiThreadId};
}

COLORREF patternColour(int x, int y) {
  return RGB((x * 5) % 256, (y * 3) % 256, (x + y) % 128 + 64);
}

int registerPatternedWindow(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  auto record = std::make_unique<SkinWindowRecord>();
  record->window = window;
  record->backBuffer.select(createDib32(width, height));
  GdiFlush();
  fillPattern(record->backBuffer.bitmap(), width, height);
  record->presentDc.reset(createRegisteredDc(width, height));
  BitBlt(record->presentDc.get(), 0, 0, width, height, record->backBuffer.dc(), 0, 0, SRCCOPY);
  record->renderedWidth = width;
  record->renderedHeight = height;
  const int index = appendSkinRecord(std::move(record));
  writeProp(window, prop::kIndex, index);
  return index;
}

TestFrame::TestFrame(int width, int height, const char* title) {
  ensureSkinModule();
  registerTestFrameClass();
  window_ = CreateWindowExA(0, kTestFrameClass, title, WS_POPUP, 40, 40, width, height, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  registerPatternedWindow(window_);
}

TestFrame::~TestFrame() {
  if (IsWindow(window_)) {
    unskinFrame(window_);
    DestroyWindow(window_);
  }
}

int TestFrame::index() const { return frameIndexOf(window_); }

HWND TestFrame::addChild(const char* className, DWORD style, int x, int y, int width, int height,
                         const char* text, HWND parent, DWORD exStyle) {
  return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                         height, parent ? parent : window_, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

COLORREF pixelAt(HDC dc, int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }

SkinAccounting SkinAccounting::now() { return {liveGdipObjects(), registeredMemoryDcs()}; }

std::ostream& operator<<(std::ostream& out, const SkinAccounting& accounting) {
  return out << "{gdip objects " << accounting.gdipObjects << ", memory DCs "
             << accounting.memoryDcs << "}";
}

int colourDistance(COLORREF a, COLORREF b) {
  const int dr = std::abs(red(a) - red(b)), dg = std::abs(green(a) - green(b)),
            db = std::abs(blue(a) - blue(b));
  return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}

#include "skin/support/skin_test_support.h"

#include <cstdlib>
#include <memory>
#include <ostream>

#include "graphics/gdip_object.h"
#include "skin/controls/control_paint.h"
#include "skin/controls/parent_protocol.h"
#include "skin/core/memory_dc.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

namespace {

constexpr const char* kTestFrameClass = "QvSkinTestFrame";

// Writes the pattern straight into the DIB's bits (bottom-up rows, BGRA).
void fillPattern(HBITMAP bitmap, int width, int height) {
  // Only a DIB section reports its bits here; for another kind of bitmap bmBits stays null and
  // nothing is written.
  DIBSECTION section{};
  if (!GetObjectA(bitmap, sizeof section, &section) || !section.dsBm.bmBits) return;
  auto* bits = static_cast<DWORD*>(section.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    // Row y = 0 is the last in memory: at height 240 it is row 239.
    DWORD* row = bits + static_cast<std::size_t>(height - 1 - y) * width;
    for (int x = 0; x < width; ++x) {
      const COLORREF c = patternColour(x, y);
      // COLORREF keeps red in the low byte, the DIB in bits 16 to 23. Pixel (1, 2) is RGB(5, 6,
      // 67), stored as 0xFF050643.
      row[x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
}

constexpr const char* kParentProtocolProc = "QvTestParentProc";

LRESULT CALLBACK parentProtocolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (answerParentMessage(window, message, wParam, lParam, answer)) return answer;
  // The procedure that answerParentProtocol replaced; it gets the messages answerParentMessage
  // leaves.
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kParentProtocolProc));
  return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}

// The width x height pixels of a DC from (x, y), row by row, copied in one BitBlt.
std::vector<COLORREF> copyPixels(HDC source, int x, int y, int width, int height) {
  std::vector<COLORREF> pixels;
  if (width <= 0 || height <= 0) return pixels;
  BITMAPINFO info{};
  // The negative height makes the rows top-down, so the bits start at the top left pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  const HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, target);
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  // GDI may still hold the BitBlt in its batch; it must finish before the bits are read directly.
  GdiFlush();
  const auto* row = static_cast<const DWORD*>(bits);
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int i = 0; i < width * height; ++i) {
    const DWORD bgra = row[i];
    pixels.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
  }
  // A bitmap cannot be deleted while it is selected into a DC.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(target);
  return pixels;
}

}  // namespace

void registerTestWindowClass(const char* className, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  // A second registration of the same class fails harmlessly.
  RegisterClassExA(&windowClass);
}

HWND makeTestPopup(const char* className, int width, int height) {
  registerTestWindowClass(className);
  return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Call it once per window: a second call would save parentProtocolProc as its own predecessor, and
// an unanswered message would then recurse without end.
void answerParentProtocol(HWND window) {
  const LONG_PTR previous =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentProtocolProc));
  SetPropA(window, kParentProtocolProc, reinterpret_cast<HANDLE>(previous));
}

COLORREF compositeAt(HWND window, int x, int y) {
  SkinWindowRecord* record = skinRecordAt(frameIndexOf(window));
  // CLR_INVALID can only mean that there is no record, because pixelAt masks off the top byte.
  return record ? pixelAt(record->presentDc.get(), x, y) : CLR_INVALID;
}

std::vector<COLORREF> compositeImage(HWND control) {
  SkinWindowRecord* record = skinRecordAt(ownerFrameIndexOf(control));
  if (!record) return {};
  // The client area the system gives the control (scroll bars left out), as screenImage reads it.
  const RECT place = controlRectInFrame(control);
  const RECT client = clientAreaInWindow(control);
  // Adds the client area's offset inside the control: place.left 10 and client.left 2 read from x
  // = 12.
  return copyPixels(record->presentDc.get(), place.left + client.left, place.top + client.top,
                    rectWidth(client), rectHeight(client));
}

std::vector<COLORREF> screenImage(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const HDC dc = GetDC(control);
  std::vector<COLORREF> pixels = copyPixels(dc, 0, 0, client.right, client.bottom);
  ReleaseDC(control, dc);
  return pixels;
}

COLORREF blend(COLORREF under, COLORREF over, int alpha) {
  // Adding 127 rounds to the nearest value: 201 over 100 at alpha 128 is 38428 / 255, about 150.7,
  // and gives 151 where plain division gives 150.
  const auto mix = [alpha](int u, int o) { return (o * alpha + u * (255 - alpha) + 127) / 255; };
  return RGB(mix(red(under), red(over)), mix(green(under), green(over)),
             mix(blue(under), blue(over)));
}

void ensureSkinModule() {
  static bool started = false;
  if (!started) {
    skinModuleStart();
    started = true;
  }
  // Runs on each call, so options changed by one test do not reach the next; set options after
  // creating a TestFrame, whose constructor comes through here. The three values carried over
  // would otherwise be lost, as skinModuleStart does not run again.
  skin = SkinState{.accentColour = kDefaultAccentColour,
                   .programIcon = skin.programIcon,
                   .gdiplusToken = skin.gdiplusToken,
                   .guiThreadId = skin.guiThreadId};
}

COLORREF patternColour(int x, int y) {
  // Pixel (60, 100) is RGB(44, 44, 96). As 5 and 3 are odd, red and green alone identify a pixel
  // within 256 x 256; beyond that the pattern repeats. Blue stays between 64 and 191.
  return RGB((x * 5) % 256, (y * 3) % 256, (x + y) % 128 + 64);
}

int registerPatternedWindow(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  auto record = std::make_unique<SkinWindowRecord>();
  record->window = window;
  record->backBuffer.select(createDib32(width, height));
  // Pending GDI work on the bitmap must end before fillPattern writes to its bits.
  GdiFlush();
  fillPattern(record->backBuffer.bitmap(), width, height);
  record->presentDc.reset(createRegisteredDc(width, height));
  BitBlt(record->presentDc.get(), 0, 0, width, height, record->backBuffer.dc(), 0, 0, SRCCOPY);
  record->renderedWidth = width;
  record->renderedHeight = height;
  const int index = appendSkinRecord(std::move(record));
  // Ties the window to its record, so that later calls can get from the handle to the index.
  writeProp(window, prop::kIndex, index);
  return index;
}

TestFrame::TestFrame(int width, int height, const char* title) {
  ensureSkinModule();
  registerTestWindowClass(kTestFrameClass);
  // WS_POPUP has no border, so the client area, and with it the buffers, gets the full width and
  // height.
  window_ = CreateWindowExA(0, kTestFrameClass, title, WS_POPUP, 40, 40, width, height, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  registerPatternedWindow(window_);
}

TestFrame::~TestFrame() {
  // A test may have destroyed the window itself. Otherwise unskinFrame goes first, while the
  // handle is still valid.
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

// Outside the DC's clip GetPixel returns CLR_INVALID, which the mask turns into white.
COLORREF pixelAt(HDC dc, int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }

SkinAccounting SkinAccounting::now() { return {liveGdipObjects(), registeredMemoryDcs()}; }

std::ostream& operator<<(std::ostream& out, const SkinAccounting& accounting) {
  return out << "{gdip objects " << accounting.gdipObjects << ", memory DCs "
             << accounting.memoryDcs << "}";
}

int colourDistance(COLORREF a, COLORREF b) {
  const int dr = std::abs(red(a) - red(b)), dg = std::abs(green(a) - green(b)),
            db = std::abs(blue(a) - blue(b));
  // The largest of the three: differences of 5, 20 and 5 give 20.
  return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}

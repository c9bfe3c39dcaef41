/*
 * Creates a real window, has it skinned while it is being created, and records what the skin lets
 * through to the window's own procedure. The constructor hands its own pointer to CreateWindowExA;
 * ownProc stores it with the window at WM_NCCREATE and calls skinFrame at WM_CREATE. From then on
 * a message that reaches ownProc is recorded first, then offered to the hook, then held back or
 * given the default handling. The pixel readers look at the record's buffers or the screen, and
 * the two free functions copy and compare whole back buffers. The theme has to be set before a
 * frame is built.
 */
#include "frame_fixture.h"

#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

constexpr const char* kFrameClass = "QvSkinnedFrameTest";

}  // namespace

void useMainWindowTheme() {
  // Comes first because preparing the module writes the default options, which would undo the two
  // settings below.
  ensureSkinModule();
  setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kImageStretched});
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
}

SkinnedFrame::SkinnedFrame(const FrameFixtureOptions& options) {
  registerTestWindowClass(kFrameClass, ownProc);
  // Points at the caller's options, often a temporary. CreateWindowExA sends WM_CREATE before it
  // returns, so ownProc reads them in time, and the pointer is cleared right afterwards so that it
  // never outlives them.
  creating_ = &options;
  window_ = CreateWindowExA(options.topmost ? WS_EX_TOPMOST : 0, kFrameClass, options.title,
                            WS_POPUP | options.boxes, options.x, options.y, options.width,
                            options.height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  creating_ = nullptr;
  if (window_ && options.show) {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    testsupport::pumpMessages();
  }
}

SkinnedFrame::~SkinnedFrame() {
  // A test may have destroyed the window already. Otherwise it goes here, while the members still
  // exist, because the closing messages reach ownProc, which appends to received and may call
  // hook.
  if (IsWindow(window_)) DestroyWindow(window_);
  testsupport::pumpMessages();
}

// Looked up on each call and not stored, because removing another skinned window renumbers this
// one.
int SkinnedFrame::index() const { return frameIndexOf(window_); }

SkinWindowRecord* SkinnedFrame::record() const { return skinRecordAt(index()); }

int SkinnedFrame::count(UINT message) const {
  int n = 0;
  for (const Received& r : received) n += r.message == message;
  return n;
}

int SkinnedFrame::count(UINT message, WPARAM wParam) const {
  int n = 0;
  for (const Received& r : received) n += r.message == message && r.wParam == wParam;
  return n;
}

COLORREF SkinnedFrame::backPixel(int x, int y) const {
  // GetPixel answers CLR_INVALID for a point outside the buffer, and the mask turns that into
  // 0xFFFFFF, which looks like white.
  return GetPixel(record()->backBuffer.dc(), x, y) & 0xFFFFFF;
}

COLORREF SkinnedFrame::snapshotPixel(int x, int y) const {
  return GetPixel(record()->captionBuffer.dc(), x, y) & 0xFFFFFF;
}

COLORREF SkinnedFrame::screenPixel(int x, int y) const {
  POINT at{x, y};
  ClientToScreen(window_, &at);
  // The screen's own DC shows whatever lies on top at that point, so the frame must not be
  // covered; tests that read the screen make it topmost.
  const HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y) & 0xFFFFFF;
  ReleaseDC(nullptr, screen);
  return colour;
}

LRESULT SkinnedFrame::mouse(UINT message, int x, int y) {
  // The message is sent, not posted, so its effects are there when the call returns. Presses and
  // double-clicks carry MK_LBUTTON; moves and releases carry no key.
  const WPARAM keys = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? MK_LBUTTON : 0;
  return SendMessageA(window_, message, keys, MAKELPARAM(x, y));
}

LRESULT CALLBACK SkinnedFrame::ownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<SkinnedFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    self = static_cast<SkinnedFrame*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Windows can send messages such as WM_GETMINMAXINFO before WM_NCCREATE, when no object is
  // stored yet.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_CREATE && self->creating_) {
    skinFrame(window, self->creating_->captionHeight, self->creating_->options);
  }
  self->received.push_back({message, wParam, lParam});
  // The message is already recorded at this point, so one that the hook swallows, or that
  // passCommands holds back below, still counts.
  if (self->hook && self->hook(window, message, wParam, lParam)) return 0;
  if (!self->passCommands && (message == WM_SYSCOMMAND || message == WM_NCLBUTTONDOWN)) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<COLORREF> backBufferPixels(const SkinWindowRecord& record, int width, int height) {
  std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * height);
  DIBSECTION section{};
  // GDI may batch drawing calls, and the bits are read directly below, so pending drawing has to
  // be finished first.
  GdiFlush();
  // GetObjectA fills a whole DIBSECTION just for a DIB section. For anything else, such as no
  // bitmap, the result is all zeros.
  if (GetObjectA(record.backBuffer.bitmap(), sizeof section, &section) != sizeof section)
    return pixels;
  const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    // The bitmap stores its bottom row first: with height 574, y 0 reads stored row 573. The width
    // serves as the row length, so both sizes must be those of the buffer.
    const DWORD* row = bits + static_cast<std::size_t>(height - 1 - y) * width;
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] = row[x] & 0xFFFFFF;
  }
  return pixels;
}

RECT changedArea(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after,
                 int width) {
  // Starts inside out, so that the first differing pixel sets all four sides. Right and bottom are
  // exclusive: with width 461, a lone difference at index 466 is x 5, y 1 and gives {5, 1, 6, 2}.
  RECT area{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  bool any = false;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const LONG x = static_cast<LONG>(i % width), y = static_cast<LONG>(i / width);
    area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
            std::max(area.bottom, y + 1)};
    any = true;
  }
  return any ? area : RECT{};
}

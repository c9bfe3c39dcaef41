/*
 * Answers where a window, its client area or its borders lie, by taking screen rectangles and
 * shifting them to the corner of the skinned frame, the parent or the window itself. The frame is
 * looked up in the skin's registry, so frame-relative answers depend on the window's owner being
 * recorded there. Client areas are either asked of the system or derived from the size difference,
 * shared equally between opposite borders. Nothing is cached, so each answer reflects the window
 * at the time of the call.
 */
#include "skin/core/window_geometry.h"

#include "skin/core/gdi_handles.h"
#include "skin/core/skin_registry.h"

namespace {

// True only when all of the given bits are set, not just some of them.
bool hasStyleBits(HWND window, int index, LONG_PTR bits) {
  return (GetWindowLongPtrA(window, index) & bits) == bits;
}

// Without a record the rectangle stays zero; the caller's shift then does nothing and its result
// remains in screen coordinates.
RECT frameWindowRect(HWND window) {
  RECT frame{};
  if (SkinWindowRecord* record = skinRecordAt(ownerFrameIndexOf(window))) {
    GetWindowRect(record->window, &frame);
  }
  return frame;
}

}  // namespace

RECT controlRectInFrame(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const RECT frame = frameWindowRect(window);
  OffsetRect(&rect, -frame.left, -frame.top);
  return rect;
}

RECT controlClientRectInFrame(HWND window) {
  RECT rect = controlRectInFrame(window);
  RECT windowRect{}, client{};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so its right and bottom are its width and height. The
  // difference holds both borders plus any scroll bars.
  int extraWidth = rectWidth(windowRect) - client.right;
  int extraHeight = rectHeight(windowRect) - client.bottom;
  // Scroll bars take client space but are not border.
  SCROLLBARINFO bar{sizeof bar};
  // The style alone does not prove the bar is showing, so its reported state is checked too. With
  // a window 200 wide, a client 179 wide and a bar of 17, 200 - 179 - 17 leaves 4, or 2 per side.
  if (hasVerticalScroll(window) && GetScrollBarInfo(window, OBJID_VSCROLL, &bar) &&
      !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    extraWidth -= rectWidth(bar.rcScrollBar);
  }
  // Clears the first bar's results and sets the size field again, which GetScrollBarInfo requires.
  bar = SCROLLBARINFO{sizeof bar};
  if (hasHorizontalScroll(window) && GetScrollBarInfo(window, OBJID_HSCROLL, &bar) &&
      !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    extraHeight -= rectHeight(bar.rcScrollBar);
  }
  const int borderX = extraWidth / 2, borderY = extraHeight / 2;
  return RECT{rect.left + borderX, rect.top + borderY, rect.right - borderX, rect.bottom - borderY};
}

RECT clientAreaInWindow(HWND window) {
  RECT windowRect{}, client{};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  // Converting the client's own corner to the screen gives its real offset, so unequal borders,
  // such as a caption above, come out right.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&client, origin.x - windowRect.left, origin.y - windowRect.top);
  return client;
}

RECT clientRectInWindow(HWND window) {
  RECT windowRect{}, client{};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  const int v = hasVerticalScroll(window) ? 17 : 0;
  const int h = hasHorizontalScroll(window) ? 17 : 0;
  const int left = (rectWidth(windowRect) - client.right - v) / 2;
  const int top = (rectHeight(windowRect) - client.bottom - h) / 2;
  return RECT{left, top, left + client.right, top + client.bottom};
}

RECT childRectInParent(HWND window) {
  // A nonzero index marks a skinned top-level window.
  if (frameIndexOf(window)) return RECT{};
  const HWND parent = GetAncestor(window, GA_PARENT);
  POINT origin{0, 0};
  // Measured from the parent's client corner, the coordinates in which a child window is
  // positioned.
  ClientToScreen(parent, &origin);
  RECT rect{};
  GetWindowRect(window, &rect);
  OffsetRect(&rect, -origin.x, -origin.y);
  return rect;
}

bool hasVerticalScroll(HWND window) { return hasStyleBits(window, GWL_STYLE, WS_VSCROLL); }
bool hasHorizontalScroll(HWND window) { return hasStyleBits(window, GWL_STYLE, WS_HSCROLL); }
bool hasVisibleStyle(HWND window) { return hasStyleBits(window, GWL_STYLE, WS_VISIBLE); }
bool isTransparentWindow(HWND window) {
  return hasStyleBits(window, GWL_EXSTYLE, WS_EX_TRANSPARENT);
}

Text windowText(HWND window) {
  // One extra character for the terminating zero; the resize then cuts the text to the count
  // really copied, which is 0 on failure.
  Text text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

Text classNameOf(HWND window) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, 255);
  return Text(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool hasClass(HWND window, const char* className) {
  // Ignores case, so "Button" matches "BUTTON".
  return lstrcmpiA(classNameOf(window).c_str(), className) == 0;
}

void setRoundedWindowRegion(HWND window, int width, int height) {
  // The region leaves out its right and bottom edges, so 1 is added to cover the full width and
  // height.
  GdiRegion region(CreateRoundRectRgn(0, 0, width + 1, height + 1, 5, 5));
  // The system owns the region once SetWindowRgn has taken it; on failure it stays ours to free.
  if (region && SetWindowRgn(window, region.get(), TRUE)) static_cast<void>(region.release());
}

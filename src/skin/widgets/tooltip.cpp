/*
 * Wraps one common-controls tooltip window, which create() makes and the destructor or a move
 * assignment destroys. Tools are registered with messages that carry a record built by toolInfo(),
 * and later changes find a tool by the same owner and id pair. Until create() has succeeded, the
 * tool, colour and width calls do nothing; a second create() starts with no tools.
 */
#include "skin/widgets/tooltip.h"

#include <commctrl.h>

#include <string>
#include <utility>

namespace {

// The first version of the record (40 bytes on 32-bit systems, no lParam): every version of the
// control accepts it.
TTTOOLINFOA toolInfo(HWND owner, UINT_PTR id) {
  TTTOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  // The control subclasses the owner to see its mouse messages, so the owner need not relay them.
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = id;
  return info;
}

}  // namespace

Tooltip::~Tooltip() { destroy(); }

// The source is left with null handles, so its destructor cannot destroy the window that moved
// here.
Tooltip::Tooltip(Tooltip&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      owner_(std::exchange(other.owner_, nullptr)) {}

Tooltip& Tooltip::operator=(Tooltip&& other) noexcept {
  if (this != &other) {
    destroy();
    window_ = std::exchange(other.window_, nullptr);
    owner_ = std::exchange(other.owner_, nullptr);
  }
  return *this;
}

void Tooltip::destroy() {
  // IsWindow skips a handle whose window has already gone.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

HWND Tooltip::create(HWND owner, bool balloon) {
  destroy();
  owner_ = owner;
  const DWORD style = TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
  window_ =
      CreateWindowExA(0, TOOLTIPS_CLASSA, "", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // A maximum width also lets the control break a tip into several lines; after a failed creation
  // this does nothing.
  setMaxWidth(600);
  return window_;
}

void Tooltip::addTool(const RECT* rect, std::string_view text, UINT_PTR id) {
  if (!window_) return;
  TTTOOLINFOA info = toolInfo(owner_, id);
  if (rect) {
    info.rect = *rect;
  } else {
    // The rectangle is a snapshot: after the owner is resized, setToolRect() has to supply the new
    // one.
    GetClientRect(owner_, &info.rect);
  }
  std::string copy(text);  // the control keeps its own copy
  info.lpszText = copy.data();
  SendMessageA(window_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::addCallbackTool(const RECT& rect, UINT_PTR id) {
  if (!window_) return;
  TTTOOLINFOA info = toolInfo(owner_, id);
  info.rect = rect;
  // This marker replaces a text pointer and makes the control ask the owner each time it needs the
  // text.
  info.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(window_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::setBackColour(COLORREF colour) {
  if (window_) SendMessageA(window_, TTM_SETTIPBKCOLOR, colour, 0);
}

void Tooltip::setTextColour(COLORREF colour) {
  if (window_) SendMessageA(window_, TTM_SETTIPTEXTCOLOR, colour, 0);
}

void Tooltip::setMaxWidth(int pixels) {
  if (window_) SendMessageA(window_, TTM_SETMAXTIPWIDTH, 0, pixels);
}

void Tooltip::deleteTool(UINT_PTR id) {
  if (!window_) return;
  TTTOOLINFOA info = toolInfo(owner_, id);
  SendMessageA(window_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::setToolRect(UINT_PTR id, const RECT& rect) {
  if (!window_) return;
  TTTOOLINFOA info = toolInfo(owner_, id);
  info.rect = rect;
  SendMessageA(window_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::setToolText(UINT_PTR id, std::string_view text) {
  if (!window_) return;
  TTTOOLINFOA info = toolInfo(owner_, id);
  std::string copy(text);
  info.lpszText = copy.data();
  SendMessageA(window_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

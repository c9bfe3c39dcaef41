// One tooltip control together with the window whose client-coordinate rectangles its tools use.
// The object owns the tooltip window: it is destroyed with the object (on the thread that made it).
#pragma once

#include <windows.h>

#include <string_view>

class Tooltip {
 public:
  Tooltip() = default;
  ~Tooltip();
  Tooltip(Tooltip&& other) noexcept;
  Tooltip& operator=(Tooltip&& other) noexcept;
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  // Creates the control for the owner (a plain tip, or a balloon); long tips wrap at 600 pixels.
  // Returns the tooltip window, null on failure.
  HWND create(HWND owner, bool balloon = false);
  // A tool over the rectangle, or over the owner's whole client area (at the time of the call)
  // when none is given.
  void addTool(const RECT* rect, std::string_view text, UINT_PTR id);
  // A tool whose text the owner supplies through TTN_GETDISPINFO.
  void addCallbackTool(const RECT& rect, UINT_PTR id);
  void setBackColour(COLORREF colour);
  void setTextColour(COLORREF colour);
  void setMaxWidth(int pixels);
  // Deleting an id that was never added does nothing.
  void deleteTool(UINT_PTR id);
  void setToolRect(UINT_PTR id, const RECT& rect);
  void setToolText(UINT_PTR id, std::string_view text);
  [[nodiscard]] HWND window() const { return window_; }
  [[nodiscard]] HWND owner() const { return owner_; }

 private:
  void destroy();

  HWND window_ = nullptr;
  HWND owner_ = nullptr;
};

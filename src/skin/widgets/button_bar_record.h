// The bar table and what the bar's files share: the records, layout, painting, page windows and
// the bar procedure. GUI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "graphics/gdip_api.h"
#include "skin/core/memory_dc.h"
#include "skin/core/skin_record.h"
#include "skin/widgets/button_bar.h"
#include "skin/widgets/tooltip.h"

inline constexpr int kBarGap = 5;
inline constexpr int kSplitWidth = 13;
inline constexpr int kFadeSteps = 8;
inline constexpr int kHoverAlpha = 160;
inline constexpr UINT kFadeTimerMs = 20;

struct BarButton {
  ByteSet image;
  Text imageFile;
  Text caption;
  int layout = kImageAboveCaption;
  Text tooltipText;
  bool hasSplit = false;
  bool toggle = false;
  bool checked = false;
  int splitOffset = 0;  // x of the split divider from the button's left edge
  int splitPartWidth = 0;
  HWND pageWindow = nullptr;
  bool disabled = false;
  bool hidden = false;
  int savedWidth = 0, savedHeight = 0;
};

struct ButtonBarRecord {
  HWND host = nullptr;
  WNDPROC oldProc = nullptr;
  int buttonWidth = 0, buttonHeight = 0;
  int clientWidth = 0, clientHeight = 0;
  COLORREF plainTextColour = 0;
  bool themeText = false;
  COLORREF backColour = 0;
  BYTE backAlpha = 255;
  std::vector<BarButton> buttons;
  std::vector<int> separators;
  int underPointer = 0;
  std::vector<RectF> rects;  // one per button, host client coordinates
  int hot = 0;
  BarClickHandler clickHandler = nullptr;
  BarClickHandler splitClickHandler = nullptr;
  int clientLeft = 0, clientTop = 0;
  int splitWidth = kSplitWidth;
  bool needsFullRedraw = true;
  bool exclusive = false;
  int lastClicked = 0;
  int selected = 0;
  RegisteredDc backBuffer;
  Tooltip tooltip;
  int toolIds = 0;  // tool ids 1..toolIds may be in use
  bool outlinedText = false;
  bool customFont = false;
  COLORREF captionColour = 0;
  COLORREF outlineColour = 0xFFFFFF;
  Text fontName = "宋体";
  int fontSize = 12;
  bool vertical = false;
  FadePair fadeIn, fadeOut;
  bool hovering = false;
  bool buttonDown = false;

  [[nodiscard]] int count() const { return static_cast<int>(buttons.size()); }
  [[nodiscard]] bool valid(int index) const { return index >= 1 && index <= count(); }
  BarButton& button(int index) { return buttons[static_cast<std::size_t>(index) - 1]; }
  RectF& rect(int index) { return rects[static_cast<std::size_t>(index) - 1]; }
};

// The record of the bar on the host, null when the host carries no valid bar index.
[[nodiscard]] ButtonBarRecord* barRecordOf(HWND host);
// Removes the host's record and renumbers the other hosts (the host is being destroyed).
void detachButtonBar(HWND host);
// Visits every bar record in table order.
void forEachButtonBar(const std::function<void(ButtonBarRecord&)>& visit);

// Places every button again by the 5-pixel rule (hidden buttons take no room) and gives the
// tooltip one tool per button with tooltip text, ids being the indices.
void layoutBar(ButtonBarRecord& bar);

// How a single button is painted.
struct ButtonLook {
  bool hover = false;
  bool pressed = false;
  int alpha = 0;  // of the hover glass: 0 normal, up to 160 fully hot
};
// Repaints one button on the back buffer and copies it to `target` (a window DC of the host when
// none is given).
void repaintBarButton(ButtonBarRecord& bar, int index, const ButtonLook& look,
                      HDC target = nullptr);
// Paints the whole bar afresh into the back buffer and copies it to the DC.
void fullRedrawBar(ButtonBarRecord& bar, HDC dc);

// Page windows: made children of the bar's parent, docked and placed beside the bar.
void dockPageWindow(ButtonBarRecord& bar, HWND page, bool show);
void placePageWindows(ButtonBarRecord& bar);

LRESULT CALLBACK buttonBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

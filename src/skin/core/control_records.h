// The records the skin keeps for each kind of control it has taken over, one array per kind in
// the skinned window's record. Every record starts with the control's handle; index i of a kind
// is element i - 1 of its array, and element 1 starts as an empty placeholder.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <vector>

#include "skin/core/font_description.h"
#include "text/types.h"

// Kind codes of the shared hover bookkeeping.
enum HotKind : int {
  kHotButton = 0,
  kHotEdit = 1,
  kHotTrackBar = 2,
  kHotCombo = 3,
  kHotList = 4,
  kHotUpDown = 8,
  kHotHeader = 9,
};

struct HotControl {
  int hotIndex = 0;      // index of the control last painted as hovered
  int hoveredIndex = 0;  // index of the control under the pointer now
  int hotKind = 0;
  HWND lastEditParent = nullptr;  // parent of the last hovered edit box
};

struct ButtonSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  int kind = 0;  // 0 push button, 4 automatic radio button, 5 check box
  Text text;
  bool focused = false;
  bool checkedAtSetup = false;
  HWND parent = nullptr;
  FontDescription font;
  bool pressed = false;
  int textGlowColour = -1;
  // Push buttons: the dialog's default button, as its type said before it became owner-drawn.
  bool defaultButton = false;
};

// Up/left arrow, down/right arrow and thumb of one scroll bar, in cover coordinates.
using ScrollParts = std::array<RECT, 3>;

// The windows laid over a control's scroll bars, and their parts as last painted.
struct ScrollCovers {
  HWND verticalCover = nullptr;
  HWND horizontalCover = nullptr;
  ScrollParts verticalParts{};
  ScrollParts horizontalParts{};
};

struct EditSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool focused = false;
  bool hovered = false;
  bool dragging = false;
  ScrollCovers covers;
};

struct ListSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool focused = false;
  bool hovered = false;
  bool arrowKeyHeld = false;
  ScrollCovers covers;
  bool dirty = false;
  bool hoverTracked = false;
};

struct TrackBarSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool vertical = false;
  int tickPlacement = 1;
  bool hovered = false;
  bool selectionRange = false;
};

struct ProgressSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool vertical = false;
};

struct ComboSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool focused = false;
};

struct UpDownSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool hovered = false;
  int hotHalf = 0;
  bool pressed = false;
  bool horizontal = false;
  LPARAM lastClickPoint = 0;
};

struct HeaderSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  bool hovered = false;
  int hotItem = 0;
  int paintedHotItem = 0;
  bool buttonsStyle = false;
  int pressedItem = 0;
  bool pressed = false;
  FontDescription font;  // list views' headers only
  HIMAGELIST imageList = nullptr;
};

struct ToolbarSkin {
  HWND window = nullptr;
  WNDPROC previousProc = nullptr;
  COLORREF backColour = 0;
  FontDescription font;
  bool dirty = false;
  bool mouseTracked = false;
  int option = 0;
};

struct StaticSkin {
  HWND window = nullptr;
  int alignment = 0;
  int staticKind = 1;  // 1 text, 2 bitmap, 3 icon
  WNDPROC previousProc = nullptr;
  FontDescription font;
};

struct DockedWindow {
  HWND window = nullptr;
  int top = 0;
  int left = 0;
  bool fullWidth = false;
};

enum ContainerKind : int { kContainerOther = 0, kContainerGroupBox = 1, kContainerTab = 2 };

struct ContainerSkin {
  HWND window = nullptr;
  COLORREF fillColour = 0;
  BYTE fillAlpha = 255;
  bool framed = false;
  WNDPROC previousProc = nullptr;
  bool repaint = false;
  bool backgroundChanged = false;
  int paintedWidth = 0;
  int paintedHeight = 0;
  int kind = kContainerOther;
  bool draw = false;
  FontDescription font;
  std::vector<DockedWindow> dockedWindows = std::vector<DockedWindow>(1);
};

struct LabelSkin {
  HWND window = nullptr;
  int alignment = 0;
  int lineAlignment = 1;
  bool wordWrap = false;
  COLORREF textColour = 0;
  bool glow = false;
  LONG glowColour = -1;
  FontDescription font;
  bool needsRepaint = false;
};

// The record of kind array `records` at one-based `index`, or null when out of range.
template <typename Record>
[[nodiscard]] Record* recordAt(std::vector<Record>& records, int index) {
  if (index < 1 || index > static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<std::size_t>(index) - 1];
}

// Takes a slot for a new record: the empty placeholder when the array holds only that, otherwise
// a new zeroed record at the end. Returns the one-based index.
template <typename Record>
int takeRecordSlot(std::vector<Record>& records) {
  if (records.size() == 1 && records.front().window == nullptr) {
    records.front() = Record{};
    return 1;
  }
  records.emplace_back();
  return static_cast<int>(records.size());
}

// One-based index of the record of `window`, 0 when it has none.
template <typename Record>
[[nodiscard]] int findRecord(const std::vector<Record>& records, HWND window) {
  if (!window) return 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].window == window) return static_cast<int>(i) + 1;
  }
  return 0;
}

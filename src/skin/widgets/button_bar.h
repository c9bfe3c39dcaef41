// The image button bar: a host control turned into a strip of large image buttons with captions,
// drawn by the skin. In exclusive mode exactly one button is checked, like a tab strip. The object
// holds only the host; its state lives in the bar table, found through the host's properties.
// GUI thread only.
#pragma once

#include <windows.h>

#include <optional>

#include "text/types.h"

// Called with the one-based index of the clicked button.
using BarClickHandler = void (*)(int index);

enum BarButtonLayout : int { kImageAboveCaption = 0, kImageLeftOfCaption = 1 };

struct BarOptions {
  COLORREF plainTextColour = 0;
  COLORREF backColour = 0;  // 0: no fill
  BYTE backAlpha = 255;
  bool exclusive = false;
  bool vertical = false;
};

struct BarButtonOptions {
  ByteSet image;  // anything GDI+ decodes
  Text caption;
  int layout = kImageAboveCaption;
  Text tooltipText;
  bool hasSplit = false;
  bool toggle = false;  // outside exclusive mode: a click flips the check
  bool checked = false;
  std::optional<int> width;     // default: the bar's button width
  std::optional<int> height;    // default: the bar's button height
  HWND pageWindow = nullptr;    // exclusive mode: shown while this button is selected
  std::optional<int> position;  // one-based insert position; appended when absent
  Text imageFile;               // used instead of `image` when not empty
};

struct BarTextStyle {
  Text fontName = "宋体";
  int fontSize = 13;
  COLORREF captionColour = 0;
  COLORREF outlineColour = 0xFFFFFF;
  bool outlined = false;
};

// The parts of a button to replace; a non-empty image file replaces the image.
struct BarButtonChange {
  std::optional<Text> caption;
  std::optional<ByteSet> image;
  std::optional<Text> tooltipText;
  Text imageFile;
};

class ButtonBar {
 public:
  bool setClickHandler(BarClickHandler handler);
  bool setSplitClickHandler(BarClickHandler handler);
  // Everything is painted again at the next WM_PAINT.
  bool redraw();
  // Takes over the host; returns the bar's index (0 on failure).
  int attach(HWND host, int buttonWidth, int buttonHeight, const BarOptions& options = {});
  bool addButton(const BarButtonOptions& options);
  // Every button takes the new size (the host was resized, for a screen of another scale).
  bool setButtonSize(int width, int height);
  // A separator is drawn after the button.
  bool addSeparator(int index);
  bool removeButton(int index);
  bool setTextStyle(const BarTextStyle& style = {});
  bool setChecked(int index, bool value);
  [[nodiscard]] bool isChecked(int index) const;
  [[nodiscard]] bool isHidden(int index) const;
  [[nodiscard]] bool isDisabled(int index) const;
  // The button's rectangle in host client coordinates; all zero for an invalid index.
  [[nodiscard]] RECT getButtonRect(int index) const;
  // Plain captions in the inverse of the theme colour.
  bool setThemeText(bool flag = true);
  bool setButton(int index, const BarButtonChange& change);
  [[nodiscard]] Text getCaption(int index) const;
  bool setDisabled(int index, bool disabled = true);
  // A hidden button collapses and the following ones close the gap.
  bool setHidden(int index, bool hidden = true);
  [[nodiscard]] HDC getBackBuffer() const;
  [[nodiscard]] HWND host() const { return host_; }

 private:
  HWND host_ = nullptr;
};

// Bars now attached (tests and the accounting of the widget tables).
[[nodiscard]] int buttonBarCount();
// Frees every bar record (process exit).
void clearButtonBars();

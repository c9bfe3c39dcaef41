// Labels drawn by the skin: their text with a glow over the skin behind them. Also the call that
// registers a window's group boxes as skinned containers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "skin/core/font_description.h"
#include "text/types.h"

struct LabelOptions {
  Text face = kDefaultFontFace;
  int size = 12;  // pixels
  int style = 0;  // GDI+ font style bits
  COLORREF textColour = 0;
  std::optional<COLORREF> glowColour;  // none: plain text
  int alignment = 0;                   // GDI+ string alignment: 0 near, 1 centre, 2 far
  int lineAlignment = 1;
  bool wordWrap = false;
};

// Registers the label under its skinned top-level window and subclasses it; false when it has
// no skinned owner.
bool skinLabel(HWND label, const LabelOptions& options = {});

// Draws the label with the text (its own text when none is given) on the skin behind it, into
// the window's composite and onto the label.
void paintLabel(HWND label, const char* text = nullptr);

// Gives the label a UTF-16 text (a title with characters code page 936 lacks) and shows it. The
// text is stored past the window's procedures, which the skin's ANSI subclass would make lossy;
// the label's painter reads it in UTF-16 (a label the skin does not draw is repainted by its own
// procedure).
void setLabelWideText(HWND label, const std::wstring& text);

LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Hands the window to the container set-up unless it is a container of its owner already. Kind
// 1 has the skin draw it; option 1 gives other containers a plain frame.
void registerContainer(HWND window, int kind = 1, COLORREF fillColour = 0, BYTE alpha = 255,
                       int option = 0);

// What the first render of a skinned window needs from the theme picture, made ahead on a thread
// of its own while the window and its controls are being made: the picture's decode, its average
// colour, the window's theme layer and the caption's title band over it. Decoding and stretching
// the theme was most of the skin's cost before the window could be shown. Started, taken and
// dropped on the GUI thread; the thread shares only its block, behind the block's mutex, and
// nothing it made is used before it is done.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skin/core/gdi_handles.h"
#include "text/types.h"

class GdipBitmap;

// The theme as a layer shows it.
struct ThemeLook {
  COLORREF colour = 0;
  const GdipBitmap* picture = nullptr;  // null: the colour alone
  int mode = 0;
};

// Paints a window's theme layer of width × height. Called on the preparation thread, so it may
// read nothing the GUI thread changes but the skin's DPI.
using ThemeLayerPainter = void (*)(HDC layer, int width, int height, const ThemeLook& look);

struct ThemeAhead {
  ByteSet pictureBytes;  // the theme picture, encoded
  int mode = 0;          // its placement
  int layerKind = 0;     // a ThemeLayerKind
  int width = 0, height = 0;
  ThemeLayerPainter paint = nullptr;
  // The picture's average colour when it is known already: a theme set again keeps its colour.
  std::optional<COLORREF> average;
  // Other pictures the window's first paint draws (caption glyphs, icons), decoded after the
  // layer and kept with the theme's decode.
  std::vector<ByteSet> pictures;
};

// Draws a window's icon and title over `band`, a 32-bit DIB DC of width × height that holds the
// top rows of the window's theme layer. Called on the preparation thread: what it draws is
// copied into it.
using TitleBandPainter = std::function<void(HDC band, int width, int height)>;

struct TitleAhead {
  std::string key;  // what the render looks the band up by
  int width = 0, bandHeight = 0;
  TitleBandPainter paint;
};

// A title band drawn ahead: the layer's top rows it was drawn on, and the finished band.
struct TitleBandAhead {
  std::string key;
  int width = 0, height = 0;
  BufferDc background, result;
};

// Starts the preparation (dropping an earlier one not taken). When no thread can be started
// nothing happens: the theme is then decoded and painted where it is first needed.
void startThemeAhead(const ThemeAhead& ahead);

// For a theme set with these picture bytes: the average colour the preparation sampled, waited
// for; nothing when no preparation for these bytes is under way (or it failed).
[[nodiscard]] std::optional<COLORREF> takeThemeAheadAverage(std::string_view pictureBytes);

// Before a render: waits for the preparation and keeps what it made, the decodes among the decoded
// pictures and the layer among the theme layers, where the render then finds them. Nothing when
// no preparation is under way.
void takeThemeAhead();

// Hands the preparation under way the window's title, drawn then over the top rows of its layer.
// Nothing happens when there is no preparation or it has its title already.
void offerTitleAhead(TitleAhead title);

// In the render, after takeThemeAhead: the title band prepared under this key and size, taken
// out; nothing when there is none. Only the first render looks: the band is dropped either way.
[[nodiscard]] std::optional<TitleBandAhead> takeTitleAhead(std::string_view key, int width,
                                                           int height);

// Waits for the preparation and drops what it made (before GDI+ ends, and in tests).
void dropThemeAhead();

// A preparation started and not yet taken or dropped (tests).
[[nodiscard]] bool themeAheadPending();

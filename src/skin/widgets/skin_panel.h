// The skinned panel: a host control painted as a panel over the skin (shape, drop shadow,
// picture, gradient wash, border, picture and text items) with animated pictures played on
// threads of their own. Child controls of the host are skinned as a container and sit on the
// panel. The object holds only the host; its state lives in the panel table, found through the
// host's "Wxk_LBID". Every method is called on the GUI thread.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "skin/core/font_description.h"
#include "skin/core/picture_placement.h"
#include "text/types.h"

enum PanelShape : int {
  kPanelRectangle = 0,
  kPanelRoundRect = 1,
  kPanelHorizontalDivider = 2,
  kPanelVerticalDivider = 3,
  kPanelEllipse = 4,
};

// Shadow sides: 0 none, 1 top, 2 bottom, 4 left, 8 right, 15 all four.
enum PanelShadowSide : int {
  kShadowNone = 0,
  kShadowTop = 1,
  kShadowBottom = 2,
  kShadowLeft = 4,
  kShadowRight = 8,
  kShadowAll = 15,
};

struct PanelOptions {
  int shape = kPanelRoundRect;
  int shadowSides = kShadowNone;
  bool border = false;
  COLORREF dividerColour = 0;
  ByteSet picture;
  int pictureMode = kPictureTopLeft;
};

// Fields left out keep their values.
struct PanelWash {
  std::optional<int> style;  // 0 none; 1 down, 2 up, 3 right, 4 left, 5 across and 6 down, both
                             // strongest at the edges
  std::optional<COLORREF> colour1;
  std::optional<int> alpha1;
  std::optional<COLORREF> colour2;
  std::optional<int> alpha2;
};

struct PanelText {
  Text text;
  RECT rect{};
  FontDescription font;
  COLORREF colour = 0;
  bool glow = false;
  bool halo = false;
  COLORREF effectColour = 0xFFFFFF;  // of the glow or the halo
  int alignment = 0;                 // GDI+ StringAlignment
  int lineAlignment = 0;
  bool wrap = true;
  bool trimming = false;  // an ellipsis where the text is cut
};

struct PanelImageChange {
  std::optional<ByteSet> picture;
  std::optional<int> x, y, width, height;
};

struct AnimationPlace {
  std::optional<int> x, y, width, height;
};

// Called with the host when the pointer enters or leaves it.
using PanelHandler = void (*)(HWND host);

class SkinPanel {
 public:
  // Takes over the host; returns the panel's index (0 on failure).
  int attach(HWND host, const PanelOptions& options = {});
  bool setWash(const PanelWash& wash);
  bool setShadow(int sides, int depth, COLORREF colour, int alpha);
  // Everything is painted again at the next WM_PAINT.
  bool redraw();
  bool setBorderColour(std::optional<COLORREF> colour, std::optional<int> alpha = std::nullopt);
  bool setEnterHandler(PanelHandler handler);
  bool setLeaveHandler(PanelHandler handler);
  bool setPicture(const ByteSet& picture, int mode = kPictureTopLeft);
  // Plays an animated picture at (x, y) in its natural size unless one is given; with an index,
  // replaces that animation (keeping its size unless one is given). Returns the animation's
  // index, -1 on failure.
  int addAnimation(std::string_view picture, int x, int y, std::optional<int> width = std::nullopt,
                   std::optional<int> height = std::nullopt,
                   std::optional<int> index = std::nullopt);
  bool moveAnimation(const AnimationPlace& place, int index = 1);
  // The player ends and the panel shows again under the animation.
  bool stopAnimation(int index = 1);
  bool startAnimation(int index = 1);
  [[nodiscard]] HWND host() const { return host_; }

  bool addImage(const ByteSet& picture, int x, int y, std::optional<int> width = std::nullopt,
                std::optional<int> height = std::nullopt);
  bool repaintImage(int index);
  bool setImage(int index, const PanelImageChange& change);
  // -1 when not attached.
  [[nodiscard]] int imageCount() const;
  bool addText(const PanelText& text);
  [[nodiscard]] int textCount() const;
  [[nodiscard]] Text getText(int index = 1) const;
  bool repaintText(int index);
  bool setText(int index, const PanelText& text);
  [[nodiscard]] int imageX(int index) const;
  [[nodiscard]] int imageY(int index) const;
  [[nodiscard]] int imageWidth(int index) const;
  [[nodiscard]] int imageHeight(int index) const;
  [[nodiscard]] HDC getBackBuffer() const;

 private:
  HWND host_ = nullptr;
};

// Panels now attached.
[[nodiscard]] int skinPanelCount();
// Stops every player and frees every panel record (process exit).
void clearSkinPanels();

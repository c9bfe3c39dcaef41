// The panel table and what the panel's files share: the records, the painting and the panel
// procedure. GUI thread only (the animation players keep their own shared block).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "skin/core/memory_dc.h"
#include "skin/widgets/animation_player.h"
#include "skin/widgets/skin_panel.h"

inline constexpr DWORD kPlayerStopWaitMs = 200;    // stopping, moving, detaching
inline constexpr DWORD kPlayerReplaceWaitMs = 20;  // replacing the picture

struct PanelAnimation {
  ByteSet picture;
  int x = 0, y = 0, width = 0, height = 0;
  bool stop = false;
  bool pause = false;                       // never set by the program
  std::unique_ptr<AnimationPlayer> player;  // the thread; dropping it stops it (detach wait)

  [[nodiscard]] RECT place() const { return RECT{x, y, x + width, y + height}; }
};

struct PanelImage {
  ByteSet picture;
  int x = 0, y = 0, width = 0, height = 0;
};

struct PanelRecord {
  WNDPROC oldProc = nullptr;
  bool buttonDown = false;
  bool needsFullPaint = true;
  bool backgroundChanged = false;
  RegisteredDc backBuffer;  // also "Wxk_Cj"
  int clientWidth = 0, clientHeight = 0;
  HWND host = nullptr;
  int shape = kPanelRoundRect;
  int shadowSides = kShadowNone;
  COLORREF shadowColour = 0;
  BYTE shadowAlpha = 255;
  int radius = 6;
  bool border = false;
  COLORREF borderColour = 0;
  BYTE borderAlpha = 150;
  COLORREF dividerColour = 0;
  ByteSet picture;
  int pictureMode = kPictureTopLeft;
  bool hostsControls = false;
  int washStyle = 0;
  COLORREF washColour1 = 0xFFFFFF, washColour2 = 0xFFFFFF;
  BYTE washAlpha1 = 120, washAlpha2 = 120;
  PanelHandler enterHandler = nullptr;
  PanelHandler leaveHandler = nullptr;
  bool hovering = false;
  std::vector<PanelAnimation> animations;
  std::vector<PanelImage> images;
  std::vector<PanelText> texts;
};

// The record of the panel on the host, null when the host carries no valid panel index.
[[nodiscard]] PanelRecord* panelRecordOf(HWND host);
// Visits every panel record in table order.
void forEachSkinPanel(const std::function<void(PanelRecord&)>& visit);
// The panel rectangle inside a client area of w x h: the area less the shadow's depth on the
// shadow sides; empty for a side value that is not one of the known ones.
[[nodiscard]] RECT panelRectangle(int shadowSides, int radius, int w, int h);

// Composes the whole panel into a new back buffer, presents it and shows it on the host through
// `dc` (a clipped window DC of the host when null); the players take the new image.
void paintPanel(PanelRecord& panel, HDC dc = nullptr);
// Composes the panel again and shows only the rectangles on the host.
void repaintPanelAreas(PanelRecord& panel, std::initializer_list<RECT> areas);

// Starts the animation's player unless one runs.
void startPlayer(PanelRecord& panel, PanelAnimation& animation);

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Restores the host's procedure, stops the players, removes the record and renumbers the hosts.
void detachPanel(HWND host);

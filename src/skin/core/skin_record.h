// The record of one skinned top-level window: its frame state, caption geometry, back buffers and
// the arrays of its skinned controls.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "graphics/gdip_api.h"
#include "skin/core/control_records.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/kept_image.h"
#include "skin/core/memory_dc.h"
#include "text/types.h"

enum CaptionButtonKind : int { kCaptionClose = 0, kCaptionMaximize = 1, kCaptionMinimize = 2 };

struct CaptionButton {
  int width = 0;
  int height = 0;
  ByteSet image;
  ByteSet alternateImage;  // maximize button: the restore glyph
  int kind = kCaptionClose;
  RectF hitRect;  // client coordinates
};

struct FadePair {
  int button = 0;
  int step = 0;
};

class MessageBoxFade;

enum CloseEffect : int { kCloseEffectNone = 0, kCloseEffectShrink = 1, kCloseEffectPulse = 2 };

struct SkinWindowRecord {
  HWND window = nullptr;
  bool showPaintPending = false;
  bool hiddenOnce = false;
  int closeEffect = kCloseEffectNone;
  bool moving = false;
  bool sizing = false;
  bool listViewsPending = false;
  bool erasedFromCopy = false;
  bool active = false;
  int captionHeight = 25;
  int baseCaptionHeight = 25;  // the caption height at 96 dpi, as the window was skinned
  bool hasMinimizeButton = false;
  bool hasMaximizeButton = false;
  bool hasCloseButton = false;
  bool showTitle = true;
  WNDPROC previousProc = nullptr;
  std::vector<CaptionButton> captionButtons;
  int stripX = 0, stripY = 0;
  int stripWidth = 0, stripHeight = 22;
  bool maximized = false;
  bool minimized = false;
  int minTrackWidth = 200, minTrackHeight = 150;
  int maxTrackWidth = 0, maxTrackHeight = 0;
  bool sizable = true;
  bool skinnedCaption = true;
  COLORREF titleColour = 0xFFFFFF;
  LONG titleGlowColour = 0x808080;  // -1: plain text
  Text titleFont = "宋体";
  int titleFontSize = 12;
  bool titleBold = true;
  bool titleGlow = false;
  int hoveredButton = 0;
  HotControl hot;

  std::vector<ButtonSkin> buttons = std::vector<ButtonSkin>(1);
  std::vector<EditSkin> edits = std::vector<EditSkin>(1);
  std::vector<ListSkin> lists = std::vector<ListSkin>(1);
  std::vector<TrackBarSkin> trackBars = std::vector<TrackBarSkin>(1);
  std::vector<ProgressSkin> progressBars = std::vector<ProgressSkin>(1);
  std::vector<ComboSkin> combos = std::vector<ComboSkin>(1);
  std::vector<UpDownSkin> upDowns = std::vector<UpDownSkin>(1);
  std::vector<HeaderSkin> headers = std::vector<HeaderSkin>(1);
  std::vector<ToolbarSkin> toolbars = std::vector<ToolbarSkin>(1);
  std::vector<StaticSkin> statics = std::vector<StaticSkin>(1);
  std::vector<LabelSkin> labels = std::vector<LabelSkin>(1);

  bool needsRender = false;
  BufferDc backBuffer;     // the whole client area as last rendered
  BufferDc captionBuffer;  // the caption band before title and buttons
  KeptImage keptTitle;     // the caption band with icon and title, as the last render drew it
  RegisteredDc presentDc;  // copy of the finished back buffer; controls sample it
  int buttonCount = 0;
  std::vector<ContainerSkin> containers = std::vector<ContainerSkin>(1);
  std::vector<DockedWindow> dockedWindows = std::vector<DockedWindow>(1);
  bool mouseTracked = false;
  FadePair fadeIn, fadeOut;
  bool hoverTimerOn = false;
  bool destroying = false;  // WM_DESTROY has arrived: nothing may draw on the window any more
  // Message boxes only: window rectangle at drag start, close button hovered, caption dragging.
  // The system's move loop does the dragging itself, so nothing in the skin reads the two drag
  // fields: they are kept as the box's state as its procedure saw it, for whoever inspects the
  // record (a debugger, a test).
  RECT dragStartRect{};
  bool closeHovered = false;
  bool captionDragging = false;
  std::shared_ptr<MessageBoxFade> fade;  // message boxes: the fade-in, once started
  int renderedWidth = 0, renderedHeight = 0;
  int bottomInset = 0;  // rows at the bottom that docked windows leave free
};

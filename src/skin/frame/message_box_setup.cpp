/*
 * Turns a message box into a skinned window, in an order that matters. The box gets its final
 * width before the region is cut, and its record is registered before the button, the children and
 * the picture are done, since those work through the record's index. The window procedure is
 * exchanged last, when everything messageBoxProc uses is ready.
 */
#include "skin/frame/message_box_setup.h"

#include <memory>

#include "skin/controls/control_dispatch.h"
#include "skin/controls/static_skin.h"
#include "skin/core/backgrounds.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/message_box_paint.h"
#include "skin/frame/message_box_proc.h"

namespace {

// The glyph's own size, separate from the 36 x 22 hitRect that layoutMessageBoxClose gives the
// button.
constexpr int kCloseGlyphWidth = 38;
constexpr int kCloseGlyphHeight = 18;

// Fills in what does not depend on the window's width. stripX and hitRect are left to
// layoutMessageBoxClose, which needs a registered record.
std::unique_ptr<SkinWindowRecord> messageBoxRecord(HWND box) {
  auto record = std::make_unique<SkinWindowRecord>();
  record->window = box;
  record->captionHeight = scaled(kMessageBoxCaptionHeight);
  record->hasMinimizeButton = false;
  record->hasMaximizeButton = false;
  record->skinnedCaption = true;
  record->hasCloseButton = true;
  record->sizable = false;
  record->showTitle = true;
  record->titleColour = 0xFFFFFF;
  record->titleGlowColour = 0x808080;
  record->titleFont = "宋体";
  record->titleFontSize = 13;
  record->titleBold = false;
  CaptionButton close;
  close.width = scaled(kCloseGlyphWidth);
  close.height = scaled(kCloseGlyphHeight);
  close.image = skinPicture(SkinPicture::MessageBoxCloseGlyph);
  close.kind = kCaptionClose;
  record->captionButtons.push_back(std::move(close));
  record->buttonCount = 1;
  record->stripWidth = scaled(kCloseGlyphWidth + 3);
  record->stripHeight = scaled(22);
  record->stripY = 0;
  return record;
}

}  // namespace

void setMessageBoxRegion(HWND box, int width, int height) {
  setRoundedWindowRegion(box, width, height);
}

void layoutMessageBoxClose(int windowIndex) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  if (!record || !record->window) return;
  RECT rect{};
  GetWindowRect(record->window, &rect);
  const int width = rectWidth(rect);
  // With unscaled sizes, a box 306 wide gets stripX 270 and a button from 270 to 306.
  record->stripX = width - scaled(kMessageBoxCloseWidth);
  for (CaptionButton& button : record->captionButtons) {
    button.hitRect = RectF(static_cast<REAL>(width - scaled(kMessageBoxCloseWidth)), 0,
                           static_cast<REAL>(scaled(kMessageBoxCloseWidth)),
                           static_cast<REAL>(scaled(kMessageBoxCloseHeight)));
  }
}

void skinMessageBox(HWND box) {
  // A second pass would widen the box again and subclass it twice.
  if (frameIndexOf(box)) return;
  RECT rect{};
  GetWindowRect(box, &rect);
  MoveWindow(box, rect.left, rect.top, rectWidth(rect) + kMessageBoxExtraWidth, rectHeight(rect),
             TRUE);
  const LONG_PTR style = GetWindowLongPtrA(box, GWL_STYLE);
  // Read again so that the region fits the size the window really took.
  GetWindowRect(box, &rect);
  setMessageBoxRegion(box, rectWidth(rect), rectHeight(rect));

  auto record = messageBoxRecord(box);
  SetWindowLongPtrA(box, GWL_STYLE, style | WS_SYSMENU);
  // Invisible until its first paint starts the fade-in.
  setLayeredStyle(box, false);
  // Alpha can be set only on a window that already has the layered style.
  SetLayeredWindowAttributes(box, 0, 0, LWA_ALPHA);

  // Ownership moves to the registry here; from now on the record is reached by its index.
  const int index = appendSkinRecord(std::move(record));
  layoutMessageBoxClose(index);
  skinChildControls(index, box);
  skinStatics(index, box, kMessageBoxExtraWidth);
  // Rendered now, so that a control painting before the box finds its background.
  renderMessageBox(index);

  SkinWindowRecord* registered = skinRecordAt(index);
  registered->previousProc = subclassWindow(box, messageBoxProc);
  // Stored before the index, because messageBoxProc forwards everything to the previous procedure
  // until it can find the record.
  writeProp(box, prop::kPreviousProc, reinterpret_cast<LONG_PTR>(registered->previousProc));
  writeProp(box, prop::kIndex, index);
}

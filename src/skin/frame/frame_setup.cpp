#include "skin/frame/frame_setup.h"

#include <memory>

#include "skin/controls/control_dispatch.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_proc.h"
#include "skin/frame/frame_render.h"

namespace {

CaptionButton makeCaptionButton(int kind) {
  CaptionButton button;
  button.kind = kind;
  switch (kind) {
    case kCaptionMinimize:
      button.image = skinPicture(SkinPicture::MinimizeGlyph);
      break;
    case kCaptionMaximize:
      button.image = skinPicture(SkinPicture::MaximizeGlyph);
      button.alternateImage = skinPicture(SkinPicture::RestoreGlyph);
      break;
    default:
      button.image = skinPicture(SkinPicture::CloseGlyph);
      break;
  }
  return button;
}

std::unique_ptr<SkinWindowRecord> makeFrameRecord(HWND window, LONG_PTR style, int captionHeight,
                                                  const FrameOptions& options) {
  auto record = std::make_unique<SkinWindowRecord>();
  record->window = window;
  record->baseCaptionHeight =
      captionHeight >= kMinCaptionHeight ? captionHeight : kMinCaptionHeight;
  record->hasMinimizeButton = (style & WS_MINIMIZEBOX) != 0;
  record->hasMaximizeButton = (style & WS_MAXIMIZEBOX) != 0;
  record->skinnedCaption = options.skinnedCaption;
  record->sizable = options.sizable;
  record->showTitle = options.showTitle;
  // Without a skinned caption there is no close button even when noCloseButton is false, while the
  // other two buttons depend on the window style alone.
  record->hasCloseButton = options.noCloseButton ? false : options.skinnedCaption;
  record->minTrackWidth = 200;
  record->minTrackHeight = 150;
  record->maxTrackWidth = GetSystemMetrics(SM_CXSCREEN);
  record->maxTrackHeight = GetSystemMetrics(SM_CYSCREEN);
  record->titleColour = 0xFFFFFF;
  record->titleGlowColour = 0x808080;
  record->titleFont = "宋体";
  record->titleFontSize = 12;
  record->titleBold = true;
  record->titleGlow = false;

  // The push order fixes the button numbers: a window with only a minimize box gets minimize as 1
  // and close as 2.
  if (record->hasMinimizeButton)
    record->captionButtons.push_back(makeCaptionButton(kCaptionMinimize));
  if (record->hasMaximizeButton)
    record->captionButtons.push_back(makeCaptionButton(kCaptionMaximize));
  if (record->hasCloseButton) record->captionButtons.push_back(makeCaptionButton(kCaptionClose));
  record->stripY = 0;
  scaleFrameMetrics(*record);
  return record;
}

}  // namespace

int skinFrame(HWND window, int captionHeight, const FrameOptions& options) {
  if (const int existing = frameIndexOf(window)) return existing;
  if (!IsWindow(window)) return 0;
  // The cleared WS_CLIPCHILDREN stays cleared, because the later write that adds WS_SYSMENU starts
  // from this same value.
  const LONG_PTR style =
      GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN);
  SetWindowLongPtrA(window, GWL_STYLE, style);
  RECT client{};
  GetClientRect(window, &client);

  auto record = makeFrameRecord(window, style, captionHeight, options);
  SetWindowLongPtrA(window, GWL_STYLE, style | WS_SYSMENU);
  const int index = appendSkinRecord(std::move(record));

  // The registry owns the record now and the local pointer is empty, so it has to be fetched by
  // index.
  SkinWindowRecord& frame = *skinRecordAt(index);
  frame.renderedWidth = client.right;
  frame.renderedHeight = client.bottom;
  frame.buttonCount = static_cast<int>(frame.captionButtons.size());
  layoutCaptionButtons(index);
  skinChildControls(index, window);

  // The control set-ups may have moved nothing, but look the record up again all the same.
  SkinWindowRecord& ready = *skinRecordAt(index);
  ready.needsRender = true;
  ready.previousProc = subclassWindow(window, frameProc);
  writeProp(window, prop::kPreviousProc, reinterpret_cast<LONG_PTR>(ready.previousProc));
  writeProp(window, prop::kIndex, index);
  return index;
}

bool setCloseEffect(HWND window, int effect) {
  SkinWindowRecord* record = skinRecordAt(readIndexProp(window, prop::kIndex));
  // The handle comparison rejects an index that leads to another window's record.
  if (!record || record->window != window) return false;
  record->closeEffect = effect;
  return true;
}

bool setTitleStyle(HWND window, const TitleStyle& style) {
  const int index = readIndexProp(window, prop::kIndex);
  SkinWindowRecord* record = skinRecordAt(index);
  if (!record || record->window != window) return false;
  if (style.face) record->titleFont = *style.face;
  if (style.size) record->titleFontSize = *style.size;
  if (style.colour) record->titleColour = *style.colour;
  if (style.glowColour) record->titleGlowColour = *style.glowColour;
  if (style.bold) record->titleBold = *style.bold;
  if (style.glow) record->titleGlow = *style.glow;
  paintTitle(index, nullptr, false);
  prepareTitleAhead(index);
  return true;
}

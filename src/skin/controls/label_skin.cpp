#include "skin/controls/label_skin.h"

#include <string>

#include "graphics/gdip_object.h"
#include "skin/controls/control_common.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/kept_paint.h"
#include "skin/core/paint_scope.h"
#include "skin/core/shared_answers.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

namespace {

// Passes a message on with the label's own drawing held back: the system's static control draws
// its plain text at once on WM_SETTEXT, over the glow that was just painted.
LRESULT passOnUndrawn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool visible = (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible) DefWindowProcA(window, WM_SETREDRAW, FALSE, 0);
  const LRESULT result = callPreviousProc(window, message, wParam, lParam);
  if (visible) DefWindowProcA(window, WM_SETREDRAW, TRUE, 0);
  return result;
}

// The label's text as the window holds it, in UTF-16. Read past the procedures: the subclass is
// an ANSI one, through which characters code page 936 lacks would arrive as its default character.
std::wstring heldText(HWND label) {
  const auto length = DefWindowProcW(label, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = DefWindowProcW(label, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace

bool skinLabel(HWND label, const LabelOptions& options) {
  const int windowIndex = ownerFrameIndexOf(label);
  if (!skinRecordAt(windowIndex)) return false;
  setUpControl(windowIndex, label, &SkinWindowRecord::labels, labelProc, [&](LabelSkin& record) {
    record.alignment = options.alignment;
    record.lineAlignment = options.lineAlignment;
    record.wordWrap = options.wordWrap;
    record.textColour = options.textColour;
    record.glow = options.glowColour.has_value();
    record.glowColour = options.glowColour ? static_cast<LONG>(*options.glowColour) : -1;
    record.font = FontDescription{options.face, options.size, options.style};
    record.needsRepaint = true;
  });
  return true;
}

void paintLabel(HWND label, const char* text) {
  const auto ref = controlRef(label, &SkinWindowRecord::labels);
  if (!ref) return;
  const LabelSkin record = *ref.record;
  // A title may hold characters code page 936 lacks: the label's own text is read in UTF-16.
  const std::wstring shown = text ? wideFromAnsi(text) : heldText(label);
  RECT client{};
  GetClientRect(label, &client);
  const int width = client.right, height = client.bottom;
  int flags = Gdiplus::StringFormatFlagsLineLimit;
  if (!record.wordWrap) flags |= Gdiplus::StringFormatFlagsNoWrap;
  // The label's size is given at 96 dpi.
  FontDescription font = record.font;
  font.size = scaled(font.size);
  const TextLayout layout{font, record.alignment, record.lineAlignment, flags};
  // The text box reaches 2 pixels left of the label and 6 beyond its right edge.
  const RectF box = makeRectF(static_cast<REAL>(-scaled(2)), 0,
                              static_cast<REAL>(width + scaled(8)), static_cast<REAL>(height));
  // Everything the drawing shows besides the background.
  const std::string key =
      std::string(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(wchar_t)) +
      '\n' + std::to_string(record.textColour) + ' ' + std::to_string(record.glowColour) + ' ' +
      std::to_string(flags) + ' ' + std::to_string(record.alignment) + ' ' +
      std::to_string(record.lineAlignment) + ' ' + font.face + ' ' + std::to_string(font.size) +
      ' ' + std::to_string(font.style);
  RegisteredDc image =
      drawKeptOnBackground(label, client, kKeptLabel, key, [&](GdipGraphics& graphics) {
        if (record.glow) {
          drawGlowText(graphics, shown, box, record.textColour,
                       static_cast<COLORREF>(record.glowColour), 4, layout);
        } else {
          drawPlainText(graphics, shown, box, argbFromColour(record.textColour, 255), layout);
        }
      });
  if (!image) return;
  presentControl(label, image.get());
  if (const WindowDc dc = clippedWindowDc(label))
    BitBlt(dc.get(), 0, 0, width, height, image.get(), 0, 0, SRCCOPY);
  const auto after = controlRef(label, &SkinWindowRecord::labels);
  if (after) after.record->needsRepaint = false;
}

void setLabelWideText(HWND label, const std::wstring& text) {
  DefWindowProcW(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (controlRef(label, &SkinWindowRecord::labels)) {
    paintLabel(label);
  } else {
    InvalidateRect(label, nullptr, TRUE);
  }
}

LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ref = controlRef(window, &SkinWindowRecord::labels);
  if (!ref) return callPreviousProc(window, message, wParam, lParam);
  noteSharedSkinMessage(window, message);
  LabelSkin& record = *ref.record;
  switch (message) {
    case WM_MOVE:
      record.needsRepaint = true;
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_SIZE:
      record.needsRepaint = true;
      break;
    case WM_SETTEXT:
      // Drawn at once, before the text is stored: the status lines change many times a second.
      paintLabel(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
      return passOnUndrawn(window, message, wParam, lParam);
    case WM_PAINT: {
      if (alreadyPainted(window, wParam)) return answerAlreadyPainted(window);
      const PaintScope paint(window);
      // The erase inside BeginPaint may have raised the flag: read it afterwards.
      const auto now = controlRef(window, &SkinWindowRecord::labels);
      if (now && now.record->needsRepaint) {
        paintLabel(window);
      } else {
        paintFromPresentCopy(window, false, paint.dc());
      }
      return 0;
    }
    case WM_ERASEBKGND:
      if (!record.needsRepaint)
        record.needsRepaint = ref.owner->moving ? ref.owner->sizing : ref.owner->active;
      return answerCoveredErase(wParam);
    case WM_SHOWWINDOW:
      if (wParam) record.needsRepaint = true;
      break;
    default:
      break;
  }
  return callPreviousProc(window, message, wParam, lParam);
}

void registerContainer(HWND window, int kind, COLORREF fillColour, BYTE alpha, int option) {
  if (containerIndexOf(ownerFrameIndexOf(window), window)) return;
  skinContainer(window,
                ContainerOptions{
                    .draw = kind != 0, .backColour = fillColour, .alpha = alpha, .extra = option});
}

// The button painters: translucent rounded push buttons, check boxes and radio buttons over the
// skin behind them, tinted with the accent colour.
#include <string_view>

#include "graphics/gdip_image.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/control_common.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/path_paint.h"
#include "skin/core/pictures.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_state.h"
#include "skin/core/skin_text.h"
#include "skin/core/window_geometry.h"

namespace {

// Alpha runs from 0, transparent, to 255, opaque; the accent is read from the skin at each call,
// so a new accent shows at the next paint.
constexpr ARGB white(BYTE alpha) { return argbFromColour(0xFFFFFF, alpha); }
constexpr ARGB black(BYTE alpha) { return argbFromColour(0x000000, alpha); }
ARGB accent(BYTE alpha) { return argbFromColour(skin.accentColour, alpha); }

ARGB textColourOf(HWND button) {
  return argbFromColour(static_cast<COLORREF>(readProp(button, prop::kTextColour)), 255);
}

// Places of the box or circle of a check box or radio button in its client area.
struct CheckGeometry {
  REAL x, y, w, h;
  REAL cy;  // top of the 12-pixel box
};

// At 96 dpi a client 20 pixels high puts the box at (20 - 12) / 2 = 4. The halving is done in
// whole numbers, so the box starts on a whole pixel: height 21 gives 4 as well.
CheckGeometry checkGeometry(const RECT& client) {
  const int height = rectHeight(client);
  return {static_cast<REAL>(client.left), static_cast<REAL>(client.top),
          static_cast<REAL>(rectWidth(client)), static_cast<REAL>(height),
          static_cast<REAL>(client.top + (height - scaled(12)) / 2)};
}

// The box or circle is drawn as at 96 dpi in a space scaled from its top-left corner: its paths
// stay sharp at any scale. At 96 dpi nothing is transformed and the places are the client's.
struct BoxSpace {
  REAL x, cy;  // where the box's left edge and top lie in the space
  REAL top;    // the top of the 11-pixel inner box (the box's top or one below, by parity)
};

BoxSpace enterBoxSpace(GdipGraphics& graphics, const CheckGeometry& at) {
  // Parity is 1 for an odd height and 0 for an even one, from 12 pixels up: height 21 gives 10 / 2
  // - 9 / 2 = 5 - 4 = 1, height 20 gives 4 - 4 = 0.
  const REAL parity =
      static_cast<REAL>((static_cast<int>(at.h) - 11) / 2 - (static_cast<int>(at.h) - 12) / 2);
  if (skinDpi() == kBaseDpi) return {at.x, at.cy, at.cy + parity};
  // Moved first, then scaled: the corner is already in device pixels and must not be scaled again.
  graphics.translateTransform(at.x, at.cy);
  graphics.scaleTransform(scaledReal(1), scaledReal(1));
  return {0, 0, parity};
}

// The check mark, tinted, at the box's place: kept at the size it is shown at.
void drawCheckMark(GdipGraphics& graphics, const CheckGeometry& at) {
  const GdipBitmap* tinted = tintedCheckMark(skin.accentColour);
  if (!tinted) return;
  const int width = scaled(static_cast<int>(tinted->width()));
  const int height = scaled(static_cast<int>(tinted->height()));
  const GdipBitmap* mark = pictureAtSize(tinted, width, height);
  const REAL mw = static_cast<REAL>(width), mh = static_cast<REAL>(height);
  const REAL x = at.x + static_cast<REAL>(scaled(2));
  // Drawing twice strengthens the translucent pixels: one of half alpha covers 75% after the
  // second pass.
  graphics.drawImageRectRect(*mark, x, at.cy, mw, mh);
  graphics.drawImageRectRect(*mark, x, at.cy, mw, mh);
}

void drawCheckText(GdipGraphics& graphics, HWND button, const ButtonSkin& record,
                   const CheckGeometry& at) {
  // The 19 taken off the width are the 15 left for the box and 4 free on the right: at 96 dpi a
  // client 100 wide gives text from 15 to 96.
  drawPlainText(graphics, record.text,
                makeRectF(at.x + static_cast<REAL>(scaled(15)), static_cast<REAL>(scaled(2)),
                          at.w - static_cast<REAL>(scaled(19)), at.h),
                textColourOf(button), TextLayout{record.font, 0, 1, 0});
}

// Presents the finished image and shows it on the button.
void showButtonImage(HWND button, const RegisteredDc& image, HDC target, const RECT& rect) {
  presentControl(button, image.get());
  BitBlt(target, rect.left, rect.top, rectWidth(rect), rectHeight(rect), image.get(), 0, 0,
         SRCCOPY);
}

// Paints a check box or radio button on its own DC.
template <typename Draw>
void paintOnButtonDc(HWND button, Draw draw) {
  const auto ref = controlRef(button, &SkinWindowRecord::buttons);
  if (!ref) return;
  RECT client{};
  GetClientRect(button, &client);
  // A copy, so the drawing does not depend on the record staying in place while BM_GETCHECK is
  // sent to the button halfway through.
  const ButtonSkin record = *ref.record;
  RegisteredDc image = drawOnBackground(button, client, [&](GdipGraphics& graphics) {
    draw(graphics, record, checkGeometry(client));
  });
  // Without an image the button keeps what it shows. The DC is fetched once the picture is
  // finished, so the screen changes in one copy.
  if (!image) return;
  WindowDc dc(button);
  showButtonImage(button, image, dc.get(), client);
}

}  // namespace

// Drawing happens in an image whose origin is the rectangle's corner; the position of `rect`
// counts only at the final copy. Disabled excludes the other states, hover goes before focus, and
// pressed is laid over whichever of them was drawn.
void paintPushButton(HWND button, HDC dc, UINT state, const RECT& rect) {
  const auto ref = controlRef(button, &SkinWindowRecord::buttons);
  if (!ref) return;
  const ButtonSkin record = *ref.record;
  const REAL w = static_cast<REAL>(rectWidth(rect)), h = static_cast<REAL>(rectHeight(rect));
  RegisteredDc image = drawOnBackground(button, rect, [&](GdipGraphics& graphics) {
    // One pixel less than the image, so the right and bottom outline still falls inside: a width
    // of 80 has columns 0 to 79.
    const GdipPath body = roundRectPath(0, 0, w - 1, h - 1, 5);
    fillSolid(graphics, body, white(120));
    if (state & kButtonDisabled) {
      // Opaque, so it covers the body filled above and the corners outside it.
      fillRectSolid(graphics, 0, 0, w, h, argbFromColour(0xC0C0C0, 255));
      outlinePath(graphics, body, black(80));
    } else {
      fillGradient(graphics, body, makePointF(0, 0), makePointF(0, h - 1), white(0),
                   argbFromColour(0x808080, 60));
      GdipPath upperHalf;
      upperHalf.create();
      addTopRoundShape(upperHalf, 0, 0, w - 1, static_cast<REAL>(static_cast<int>(h) / 2), 5);
      fillGradient(graphics, upperHalf, makePointF(0, 0),
                   makePointF(0, static_cast<REAL>(static_cast<int>(h) / 2)), white(50), white(10));
      if (state & kButtonHovered) {
        fillGradient(graphics, body, makePointF(0, 0), makePointF(0, h - 1), accent(60), white(80));
        fillGradient(graphics, body, makePointF(0, 0), makePointF(0, h - 1), white(100),
                     accent(30));
        outlinePath(graphics, body, black(150));
        outlinePath(graphics, body, accent(100));
      } else if (state & kButtonFocused) {
        // The focus glow keeps the default accent whatever the theme sets.
        graphics.setClipPath(body);
        // The three strokes overlap along the edge and thin out inwards, and the clip cuts off
        // their outer halves. It has to be lifted before the dark outline, which would lose its
        // outer half as well.
        for (const REAL width : {1.0f, 2.0f, 3.0f})
          outlinePath(graphics, body, argbFromColour(kDefaultAccentColour, 120), width);
        graphics.resetClip();
        outlinePath(graphics, body, black(80));
      } else {
        outlinePath(graphics, body, black(120));
      }
      if (state & kButtonPressed) {
        // Left and top move in by 2 while right and bottom stay on the body's edge: for width 80,
        // 2 + 77 = 79.
        const GdipPath pushed = roundRectPath(2, 2, w - 3, h - 3, 5);
        fillGradient(graphics, pushed, makePointF(2, 2), makePointF(2, h - 2), accent(60),
                     white(100));
      }
    }
    drawPlainText(graphics, record.text, makeRectF(0, 2, w, h), textColourOf(button),
                  TextLayout{record.font, 1, 1, 0});
  });
  if (image) showButtonImage(button, image, dc, rect);
}

void paintCheckBox(HWND button, UINT state) {
  paintOnButtonDc(
      button, [state](GdipGraphics& graphics, const ButtonSkin& record, const CheckGeometry& at) {
        const auto [x, cy, top] = enterBoxSpace(graphics, at);
        fillRectSolid(graphics, x + 3, cy + 1, 11, 11, white(255));
        fillGradient(graphics, rectPath(x + 3, cy + 1, 11, 11), makePointF(x, cy),
                     makePointF(x, cy + 12), black(70), white(255));
        const GdipPath box = rectPath(x + 2, cy, 12, 12);
        // The focus shows as the ring of the hover glow, so a box reached with Tab is seen.
        if ((state & kButtonHovered) || record.focused) {
          // Only the ring around the box glows.
          const GdipPath ring = roundRectPath(x - 1, cy - 3, 18, 18, 6);
          // The first call sets the clip to the box, the second keeps what lies in one shape only.
          // The 18-pixel ring reaches 3 pixels beyond the 12-pixel box on each side, and that
          // border is what remains.
          graphics.setClipPath(box);
          graphics.setClipPath(ring, Gdiplus::CombineModeXor);
          fillGlow(graphics, ring, white(255), 0.4f);
          fillGlow(graphics, ring, accent(255), 0.3f);
          // The box is drawn next and lies outside the clip left by the ring.
          graphics.resetClip();
        }
        if (state & kButtonHovered) {
          fillGradient(graphics, box, makePointF(x, top), makePointF(x + 12, top + 12), accent(90),
                       white(30));
        }
        outlinePath(graphics, box, black(150));
        outlinePath(graphics, rectPath(x + 4, cy + 1, 9, 10), white(255));
        // The mark and the text are placed in client pixels that are already scaled, so the box's
        // scale must be gone by now.
        graphics.resetTransform();
        // The control holds the check state, so it is asked; an indeterminate box gets no mark.
        if (SendMessageA(record.window, BM_GETCHECK, 0, 0) == BST_CHECKED)
          drawCheckMark(graphics, at);
        drawCheckText(graphics, record.window, record, at);
      });
}

void paintRadioButton(HWND button, UINT state) {
  paintOnButtonDc(
      button, [state](GdipGraphics& graphics, const ButtonSkin& record, const CheckGeometry& at) {
        const auto [x, cy, top] = enterBoxSpace(graphics, at);
        graphics.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        const GdipPath circle = ellipsePath(x + 2, cy, 12, 12);
        fillSolid(graphics, circle, white(255));
        fillGradient(graphics, circle, makePointF(x + 3, cy + 1), makePointF(x + 10, cy + 11),
                     black(100), black(0));
        if (state & kButtonHovered) {
          const GdipPath ring = ellipsePath(x - 1, cy - 3, 18, 18);
          graphics.setClipPath(circle);
          graphics.setClipPath(ring, Gdiplus::CombineModeXor);
          fillGlow(graphics, ring, white(255), 0.4f);
          fillGlow(graphics, ring, accent(255), 0.3f);
          fillGradient(graphics, circle, makePointF(x + 3, cy + 1), makePointF(x + 11, cy + 12),
                       accent(100), black(0));
          graphics.resetClip();
        }
        outlinePath(graphics, circle, black(200));
        outlinePath(graphics, ellipsePath(x + 3, top + 1, 9, 9), white(255));
        if (SendMessageA(record.window, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          // Centred in the circle, 3 pixels in from its edge on each side. It uses the box's
          // places, so it is drawn before the transform is reset.
          const GdipPath dot = ellipsePath(x + 5, cy + 3, 6, 6);
          outlinePath(graphics, dot, black(150));
          outlinePath(graphics, dot, accent(150));
          fillGlow(graphics, dot, white(80), 0, accent(255));
        }
        graphics.resetTransform();
        drawCheckText(graphics, record.window, record, at);
      });
}

void paintButtonState(HWND button, UINT state, bool hovered) {
  const auto ref = controlRef(button, &SkinWindowRecord::buttons);
  if (!ref) return;
  // `hovered` can only add the hover bit; false leaves one already in `state`.
  if (hovered) state |= kButtonHovered;
  switch (ref.record->kind) {
    case kPushButton: {
      RECT client{};
      GetClientRect(button, &client);
      // The push button painter takes its DC from the caller, while the other two fetch their own.
      WindowDc dc(button);
      paintPushButton(button, dc.get(), state, client);
      break;
    }
    case kRadioButton:
      paintRadioButton(button, state);
      break;
    case kCheckBox:
      paintCheckBox(button, state);
      break;
    default:
      break;
  }
}

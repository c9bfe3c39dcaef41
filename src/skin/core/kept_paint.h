// Painting through a control's kept image (see kept_image.h).
#pragma once

#include <string_view>

#include "skin/core/backgrounds.h"
#include "skin/core/kept_image.h"
#include "skin/core/skin_registry.h"

// The control's kept image of the kind, made on first use; null for a control outside a skinned
// window.
[[nodiscard]] inline KeptImage* keptImageOf(HWND control, int kind) {
  SkinWindowRecord* owner = control ? ownerRecordOf(control) : nullptr;
  return owner ? keptImageFor(control, owner->window, kind) : nullptr;
}

// `image` holds the captured background (width x height): takes the kept image when background
// and key are unchanged, otherwise runs `draw` on it and keeps the result.
template <typename Draw>
void paintKept(HWND control, int kind, HDC image, int width, int height, std::string_view key,
               Draw draw) {
  if (KeptImage* kept = keptImageOf(control, kind)) {
    if (kept->restore(image, width, height, key)) return;
    kept->keepBackground(image, width, height, key);
  }
  draw();
  // The drawing may have sent messages: look the entry up again.
  if (KeptImage* kept = keptImageOf(control, kind)) kept->keepResult(image);
}

// drawOnBackground through the control's kept image of the kind: unchanged background, size and
// key take the last image instead of drawing.
template <typename Draw>
[[nodiscard]] RegisteredDc drawKeptOnBackground(HWND window, const RECT& rect, int kind,
                                                std::string_view key, Draw draw) {
  RegisteredDc image = captureBackground(window, rect);
  if (image) {
    paintKept(window, kind, image.get(), rect.right - rect.left, rect.bottom - rect.top, key, [&] {
      DcSurface surface(image.get());
      draw(surface.graphics());
    });
  }
  return image;
}

// The painters of list-type controls: the border, and the items drawn by the control itself into
// a memory DC holding the washed skin background.
#include <string>

#include "skin/controls/control_common.h"
#include "skin/controls/control_paint.h"
#include "skin/controls/list_skin.h"
#include "skin/controls/scroll_cover.h"
#include "skin/core/backgrounds.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/kept_paint.h"
#include "skin/core/paint_scope.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"

namespace {

constexpr LONG_PTR kOwnerDrawnListBox = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;

bool paintsOverWash(ListKind kind, HWND list) {
  if (kind == ListKind::ListView || kind == ListKind::DateTime) return true;
  return kind == ListKind::ListBox && !(GetWindowLongPtrA(list, GWL_STYLE) & kOwnerDrawnListBox);
}

void drawListBorder(GdipGraphics& graphics, bool hovered, bool focused, int width, int height) {
  const RECT outer{0, 0, width, height};
  if (hovered) {
    strokeFrame(graphics, outer, 2, argbFromColour(skin.accentColour, 200));
  } else {
    strokeFrame(graphics, outer, 1,
                focused ? argbFromColour(skin.accentColour, 200) : argbFromColour(0, 90));
  }
}

// The skin behind the client area with the white wash over it.
RegisteredDc washedClientCapture(HWND list, const RECT& client) {
  const int width = rectWidth(client), height = rectHeight(client);
  const RECT area{0, 0, width, height};
  return drawKeptOnBackground(
      list, client, kKeptListWash, std::to_string(washColour()), [&](GdipGraphics& graphics) {
        washRect(graphics, 0, 0, static_cast<REAL>(area.right), static_cast<REAL>(area.bottom));
      });
}

void markClean(HWND list) {
  if (const auto ref = controlRef(list, &SkinWindowRecord::lists)) ref.record->dirty = false;
}

// A tree view draws on the magenta key colour; keyed onto the washed skin, its background
// disappears.
LRESULT paintTreeView(HWND tree) {
  const RECT client = clientAreaInWindow(tree);
  const int width = rectWidth(client), height = rectHeight(client);
  {
    const PaintScope paint(tree);
    RegisteredDc items = captureBackground(tree, client);
    RegisteredDc washed = washedClientCapture(tree, client);
    if (items && washed) {
      callPreviousProc(tree, WM_PAINT, reinterpret_cast<WPARAM>(items.get()), 0);
      TransparentBlt(washed.get(), 0, 0, width, height, items.get(), 0, 0, width, height,
                     kSkinColourKey);
      showAndPresent(tree, washed.get(), paint.dc(), false);
    }
  }
  markClean(tree);
  return 0;
}

LRESULT paintOverWash(HWND list, const SkinWindowRecord& owner, ListKind kind) {
  if (owner.listViewsPending && kind == ListKind::ListView) {
    // The frame repaints its list views after its own render.
    const PaintScope paint(list);
    return 0;
  }
  const RECT client = clientAreaInWindow(list);
  RegisteredDc image = washedClientCapture(list, client);
  const PaintScope paint(list);
  if (image) {
    // Only the part that needs it is painted: a row appended by a worker repaints that row, not
    // the whole list.
    const RECT& part = paint.area();
    IntersectClipRect(image.get(), part.left, part.top, part.right, part.bottom);
    callPreviousProc(list, WM_PAINT, reinterpret_cast<WPARAM>(image.get()), 0);
    SelectClipRgn(image.get(), nullptr);
    // The header is left out of the copies: it keeps its own pixels.
    BitBlt(clipPresentedChildren(list, paint.dc()), part.left, part.top, rectWidth(part),
           rectHeight(part), image.get(), part.left, part.top, SRCCOPY);
    presentControl(list, image.get(), {.area = PresentArea::ClientPart, .part = part});
    markClean(list);
  }
  return 0;
}

}  // namespace

void paintListBorder(HWND list) {
  const auto ref = controlRef(list, &SkinWindowRecord::lists);
  // Drop-down lists and lists without a border show nothing of the skin's here.
  if (!ref || listKindOf(list) == ListKind::DropList || borderKindOf(list) == kBorderNone) return;
  const bool isHovered = ref.record->hovered, isFocused = ref.record->focused;
  RECT windowRect{};
  GetWindowRect(list, &windowRect);
  const int width = rectWidth(windowRect), height = rectHeight(windowRect);
  const RECT client = clientAreaInWindow(list);
  // The border shows the hover, the focus, the accent and the wash around the client area.
  const std::string key = std::to_string(isHovered) + std::to_string(isFocused) + ' ' +
                          std::to_string(skin.accentColour) + ' ' + std::to_string(washColour()) +
                          ' ' + std::to_string(client.left) + ' ' + std::to_string(client.top) +
                          ' ' + std::to_string(client.right) + ' ' + std::to_string(client.bottom);
  RegisteredDc image = drawKeptOnBackground(
      list, RECT{0, 0, width, height}, kKeptListBorder, key, [&](GdipGraphics& graphics) {
        washRing(graphics, RECT{0, 0, width, height}, client);
        drawListBorder(graphics, isHovered, isFocused, width, height);
      });
  if (!image) return;
  copyAroundClient(list, image.get());
  presentControl(list, image.get(), {.area = PresentArea::AroundClient});
}

LRESULT paintListControl(HWND list, WPARAM wParam, LPARAM lParam) {
  placeScrollCovers(list);
  paintListBorder(list);
  const auto ref = controlRef(list, &SkinWindowRecord::lists);
  if (!ref) return callPreviousProc(list, WM_PAINT, wParam, lParam);
  ListSkin& record = *ref.record;
  // While the window is dragged, a list the pointer never touched keeps its last image.
  if (!(ref.owner->moving && !record.hovered)) record.dirty = true;
  if (!record.dirty) {
    paintFromPresentCopy(list, false);
    return DefWindowProcA(list, WM_PAINT, wParam, lParam);
  }
  const ListKind kind = listKindOf(list);
  if (!skin.transparentBackgrounds) return callPreviousProc(list, WM_PAINT, wParam, lParam);
  if (kind == ListKind::TreeView) return paintTreeView(list);
  if (paintsOverWash(kind, list)) return paintOverWash(list, *ref.owner, kind);
  return callPreviousProc(list, WM_PAINT, wParam, lParam);
}

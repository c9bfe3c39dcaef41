#include "skin/core/backgrounds.h"

#include <commctrl.h>

#include <cstdlib>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_path.h"
#include "skin/core/child_windows.h"
#include "skin/core/colours.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/shapes.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"

namespace {

bool isWidgetHost(HWND window) { return readProp(window, prop::kWidgetPaintsOwnBackground) == 1; }

// Null for a null host as well as for a host without the property; captureBackground then falls
// back to the owner's back buffer.
HDC widgetBackgroundDc(HWND host) {
  return host ? readPropAs<HDC>(host, prop::kWidgetBackgroundDc) : nullptr;
}

// Where the copy behind a window comes from: a widget host's background, or the owner's back
// buffer.
struct BackgroundSource {
  HWND host = nullptr;  // null: the owner's back buffer
};

// A widget host looks to its recorded ancestor for what lies behind it. Other windows climb their
// parents, and the first match decides: the owner's window ends the search with its back buffer, a
// widget host serves as the source itself, and a registered container passes on its own ancestor.
BackgroundSource findBackgroundSource(HWND window, SkinWindowRecord& owner, int ownerIndex) {
  if (isWidgetHost(window)) return {readPropAs<HWND>(window, prop::kWidgetAncestor)};
  for (HWND current = GetParent(window); current; current = GetParent(current)) {
    if (current == owner.window) return {};
    if (isWidgetHost(current)) return {current};
    if (containerIndexOf(ownerIndex, current))
      return {readPropAs<HWND>(current, prop::kWidgetAncestor)};
  }
  return {};
}

// The first registered container from the window upwards, and its index.
int nearestContainer(HWND window, SkinWindowRecord& owner, int ownerIndex) {
  // The search begins with the window itself, so a container finds its own record first. Index 0
  // stands for none.
  for (HWND current = window; current && current != owner.window; current = GetParent(current)) {
    if (const int index = containerIndexOf(ownerIndex, current)) return index;
  }
  return 0;
}

// With FALSE, TabCtrl_AdjustRect turns the client rectangle into the display area, leaving out the
// row of tabs.
RECT tabPageRect(HWND tab) {
  RECT page{};
  GetClientRect(tab, &page);
  TabCtrl_AdjustRect(tab, FALSE, &page);
  return page;
}

void fillRoundBody(GdipGraphics& graphics, const GdipBrush& brush, REAL x, REAL y, REAL w, REAL h) {
  GdipPath path;
  path.create();
  addRoundRect(path, x, y, w, h, 5);
  graphics.fillPath(brush, path);
}

// Tints the copied background as the nearest container does. What is filled depends on whether the
// window is that container or merely lies inside it.
void layContainerFill(HDC dc, HWND window, int width, int height, SkinWindowRecord& owner,
                      int ownerIndex) {
  const int index = nearestContainer(window, owner, ownerIndex);
  ContainerSkin* container = recordAt(owner.containers, index);
  if (!container || container->fillAlpha == 0) return;
  DcSurface surface(dc);
  GdipGraphics& graphics = surface.graphics();
  GdipSolidBrush fill;
  fill.create(argbFromColour(container->fillColour, container->fillAlpha));
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // A group box has its body from 5 pixels below the top to one above the bottom: a height of 100
  // gives 5 to 99. What lies outside the body belongs to the container around it and takes that
  // one's colour.
  if (container->window == window && container->kind == kContainerGroupBox) {
    const HWND parent = GetParent(window);
    ContainerSkin* outer = recordAt(owner.containers, nearestContainer(parent, owner, ownerIndex));
    if (outer && outer->fillAlpha != 0 && !isWidgetHost(outer->window)) {
      GdipPath body;
      body.create();
      addRoundRect(body, 0, 5, w, h - 6, 5);
      GdipSolidBrush outerFill;
      outerFill.create(argbFromColour(outer->fillColour, outer->fillAlpha));
      // Both fills can be translucent, so the outer one must stay out of the body or the two tints
      // would add up there. The clip has to come off before the body's own fill, which lies
      // exactly in the excluded area.
      graphics.setClipPath(body, Gdiplus::CombineModeExclude);
      graphics.fillRectangle(outerFill, 0, 0, w, h);
      graphics.resetClip();
    }
    fillRoundBody(graphics, fill, 0, 5, w, h - 6);
  } else if (container->window == window && container->kind == kContainerTab) {
    const RECT page = tabPageRect(window);
    fillRoundBody(graphics, fill, static_cast<REAL>(page.left), static_cast<REAL>(page.top),
                  static_cast<REAL>(rectWidth(page)), static_cast<REAL>(rectHeight(page)));
  } else {
    graphics.fillRectangle(fill, 0, 0, w, h);
  }
}

// A window without an owner index is looked up by its own index instead.
int presentOwnerIndex(HWND window, bool toolbar) {
  const int index = readIndexProp(window, toolbar ? prop::kToolbarOwnerIndex : prop::kOwnerIndex);
  return index != 0 ? index : readIndexProp(window, prop::kIndex);
}

template <typename Visit>
void forEachVisibleOpaqueChild(HWND window, Visit visit) {
  for (const HWND child : childWindowsOf(window)) {
    if (IsWindowVisible(child) && !isTransparentWindow(child)) visit(child);
  }
}

// The composite of a skinned window with a control's visible, non-transparent children left out
// for the scope (they present their own images); the clip is taken off again at its end.
class CompositeClip {
 public:
  CompositeClip(HDC composite, HWND control) : dc_(composite) {
    forEachVisibleOpaqueChild(control, [this](HWND child) { leaveOut(controlRectInFrame(child)); });
  }
  // This removes the DC's whole clip region, not just the parts left out here, so a clip set
  // before the scope does not survive it.
  ~CompositeClip() { SelectClipRgn(dc_, nullptr); }
  CompositeClip(const CompositeClip&) = delete;
  CompositeClip& operator=(const CompositeClip&) = delete;
  [[nodiscard]] HDC dc() const { return dc_; }
  void leaveOut(const RECT& place) {
    ExcludeClipRect(dc_, place.left, place.top, place.right, place.bottom);
  }

 private:
  HDC dc_;
};

}  // namespace

DcSurface::DcSurface(HDC dc) {
  DIBSECTION section{};
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
  // smaller size and the DC route below is taken.
  if (bitmap && GetObjectA(bitmap, sizeof section, &section) == sizeof section &&
      section.dsBm.bmBits && section.dsBmih.biBitCount == 32) {
    // GDI may still hold batched drawing; it must reach the pixels before GDI+ writes to them
    // directly.
    GdiFlush();
    const int width = section.dsBm.bmWidth, height = std::abs(section.dsBmih.biHeight);
    const int stride = section.dsBm.bmWidthBytes;
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    // Bottom-up rows: the top row is the last one in memory.
    const bool bottomUp = section.dsBmih.biHeight > 0;
    // GDI+ wants the address of the top row and the step to the next one down. A bottom-up bitmap
    // of 100 by 50 has a stride of 400, so it starts at byte 49 * 400 = 19600 and steps by -400.
    if (pixels_.createOnMemory(
            width, height, bottomUp ? -stride : stride, PixelFormat32bppRGB,
            bottomUp ? bits + static_cast<std::size_t>(height - 1) * stride : bits) &&
        graphics_.createFromImage(pixels_))
      return;
    pixels_.dispose();
  }
  graphics_.createFromHdc(dc);
}

RegisteredDc captureBackground(HWND window, const RECT& rect) {
  const int width = rectWidth(rect), height = rectHeight(rect);
  const int ownerIndex = ownerFrameIndexOf(window);
  SkinWindowRecord* owner = skinRecordAt(ownerIndex);
  if (!owner) return RegisteredDc();
  RegisteredDc dc(createRegisteredDc(width, height));
  if (!dc) return dc;

  const BackgroundSource source = findBackgroundSource(window, *owner, ownerIndex);
  // The host's DC is addressed from the host's corner, so the offset is the difference of the
  // screen positions. A window at 130 in a host at 100 with rect.left 5 reads from x = 35.
  if (const HDC hostDc = widgetBackgroundDc(source.host)) {
    RECT windowRect{}, hostRect{};
    GetWindowRect(window, &windowRect);
    GetWindowRect(source.host, &hostRect);
    BitBlt(dc.get(), 0, 0, width, height, hostDc, windowRect.left - hostRect.left + rect.left,
           windowRect.top - hostRect.top + rect.top, SRCCOPY);
  } else {
    const RECT place = controlRectInFrame(window);
    BitBlt(dc.get(), 0, 0, width, height, owner->backBuffer.dc(), place.left + rect.left,
           place.top + rect.top, SRCCOPY);
  }
  // The fill must follow the copy, since SRCCOPY would wipe it out.
  layContainerFill(dc.get(), window, width, height, *owner, ownerIndex);
  return dc;
}

void presentControl(HWND window, HDC image, const PresentOptions& options) {
  SkinWindowRecord* owner = skinRecordAt(presentOwnerIndex(window, options.toolbar));
  if (!owner || !owner->presentDc) return;
  const RECT place = options.area == PresentArea::Client ? controlClientRectInFrame(window)
                                                         : controlRectInFrame(window);
  RECT part{0, 0, rectWidth(place), rectHeight(place)};
  int x = place.left, y = place.top;
  // The clip has to live until the copy at the end; the composite is shared, and the destructor
  // frees it for the next control.
  CompositeClip clip(owner->presentDc.get(), window);
  if (options.area == PresentArea::AroundClient) {
    RECT client = clientAreaInWindow(window);
    OffsetRect(&client, place.left, place.top);
    clip.leaveOut(client);
  } else if (options.area == PresentArea::ClientPart) {
    // `part` serves twice: as the source position in the image and as an offset in the client
    // area. With the window at 40, the client area 2 further in and part.left 10, the copy reads
    // from x = 10 and writes to x = 52.
    const RECT client = clientAreaInWindow(window);
    part = options.part;
    x += client.left + part.left;
    y += client.top + part.top;
  }
  const int width = rectWidth(part), height = rectHeight(part);
  if (options.key) {
    TransparentBlt(clip.dc(), x, y, width, height, image, part.left, part.top, width, height,
                   *options.key);
  } else {
    BitBlt(clip.dc(), x, y, width, height, image, part.left, part.top, SRCCOPY);
  }
}

HDC clipPresentedChildren(HWND window, HDC dc) {
  if (!dc) return nullptr;
  bool bounded = false;
  int boundRight = 0, boundBottom = 0;
  // Looks for the size last rendered or painted, or a widget's client size, to limit the excluded
  // areas. A window that matches none of the cases has its children excluded without a right or
  // lower limit.
  if (SkinWindowRecord* record = skinRecordAt(frameIndexOf(window))) {
    bounded = true;
    boundRight = record->renderedWidth;
    boundBottom = record->renderedHeight;
  } else if (readProp(window, prop::kWidgetIndex) != 0) {
    RECT client{};
    GetClientRect(window, &client);
    bounded = true;
    boundRight = client.right;
    boundBottom = client.bottom;
  } else if (SkinWindowRecord* owner = ownerRecordOf(window)) {
    if (ContainerSkin* container =
            recordAt(owner->containers, findRecord(owner->containers, window))) {
      bounded = true;
      boundRight = container->paintedWidth;
      boundBottom = container->paintedHeight;
    }
  }
  forEachVisibleOpaqueChild(window, [&](HWND child) {
    RECT place = childRectInParent(child);
    if (place.left < 0) place.left = 0;
    if (place.top < 0) place.top = 0;
    if (bounded) {
      if (place.right > boundRight) place.right = boundRight;
      if (place.bottom > boundBottom) place.bottom = boundBottom;
    }
    // A child wholly beyond the limit would end up inverted: with a limit of 200, a child from 220
    // to 260 becomes 220 to 200. Setting right to 220 makes it empty, so nothing is excluded.
    if (place.right < place.left) place.right = place.left;
    if (place.bottom < place.top) place.bottom = place.top;
    ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
  });
  return dc;
}

WindowDc clippedWindowDc(HWND window) {
  WindowDc dc(window);
  clipPresentedChildren(window, dc.get());
  return dc;
}

ClippedTarget::ClippedTarget(HWND window, HDC given) {
  // A DC made here is kept in `own_`, so the handle in `dc_` stays valid as long as the object;
  // with a given DC `own_` stays empty and nothing is released.
  dc_ = given ? clipPresentedChildren(window, given) : own_.emplace(clippedWindowDc(window)).get();
}

void paintFromPresentCopy(HWND window, bool toolbar, HDC dc) {
  SkinWindowRecord* owner = skinRecordAt(presentOwnerIndex(window, toolbar));
  if (!owner || !owner->presentDc) return;
  const RECT place = controlClientRectInFrame(window);
  const ClippedTarget target(window, dc);
  if (!target.get()) return;
  BitBlt(target.get(), 0, 0, rectWidth(place), rectHeight(place), owner->presentDc.get(),
         place.left, place.top, SRCCOPY);
}

// Only sets a flag; nothing is repainted here. Parents that are widgets or have no container
// record are passed over.
void markParentContainerChanged(HWND window) {
  const HWND parent = GetParent(window);
  if (!parent || readProp(parent, prop::kWidgetIndex) != 0) return;
  SkinWindowRecord* owner = skinRecordAt(ownerFrameIndexOf(parent));
  if (!owner) return;
  if (ContainerSkin* container = recordAt(owner->containers, findRecord(owner->containers, parent)))
    container->backgroundChanged = true;
}

void invalidateTransparentChildren(HWND window) {
  for (const HWND child : childWindowsOf(window)) {
    if (isTransparentWindow(child)) InvalidateRect(child, nullptr, FALSE);
  }
}

void setLayeredStyle(HWND window, bool alsoTransparent) {
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (alsoTransparent) {
    // Both bits are added together or not at all: a window that already has either one is left
    // unchanged.
    if (!(style & WS_EX_LAYERED) && !(style & WS_EX_TRANSPARENT))
      SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  } else if (!(style & WS_EX_LAYERED)) {
    SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
  }
}

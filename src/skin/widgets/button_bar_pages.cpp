// Page windows of an exclusive bar: children of the bar's parent that fill it beside the bar and
// are entered in the parent's docked-window list, so that the parent keeps them sized.
#include "skin/core/control_records.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_geometry.h"
#include "skin/widgets/button_bar_record.h"

namespace {

// Makes a page window a child of the bar's parent and fits it below a horizontal bar or to the
// right of a vertical one. dockPageWindow does this when a button is added, using homeOf to find
// the parent's docked list; placePageWindows repeats only the fitting when the host moves.
enum class PageParent { TopLevel, Container, Other };

struct PageHome {
  PageParent kind = PageParent::Other;
  // Borrowed from the parent's record; null when the parent keeps no list.
  std::vector<DockedWindow>* docked = nullptr;
  int bottomInset = 0;
};

PageHome homeOf(HWND parent) {
  if (SkinWindowRecord* frame = skinRecordAt(frameIndexOf(parent)))
    return {PageParent::TopLevel, &frame->dockedWindows, frame->bottomInset};
  if (SkinWindowRecord* owner = skinRecordAt(ownerFrameIndexOf(parent))) {
    if (ContainerSkin* container =
            recordAt(owner->containers, findRecord(owner->containers, parent)))
      return {PageParent::Container, &container->dockedWindows, 0};
  }
  return {};
}

void placePage(ButtonBarRecord& bar, HWND page, bool added) {
  const HWND parent = GetParent(bar.host);
  const PageHome home = homeOf(parent);
  const RECT b = childRectInParent(bar.host);
  RECT client{};
  GetClientRect(parent, &client);
  const int W = client.right, H = client.bottom;
  int x = 0, y = 0, w = 0, h = 0;
  if (!bar.vertical) {
    x = 2;
    y = b.bottom;
    w = W - 4;
    // Client height 300, bar bottom 50 and inset 10 give 238 when added and 236 later; other
    // parents get 250.
    h = home.kind == PageParent::TopLevel ? H - b.bottom - home.bottomInset - (added ? 2 : 4)
                                          : H - b.bottom;
  } else {
    x = b.right;
    y = b.top;
    w = W - b.right - 2;
    h = H - b.top - home.bottomInset - 2;
  }
  // Placed directly behind the bar in the z-order.
  SetWindowPos(page, bar.host, x, y, w, h, SWP_NOACTIVATE);
}

}  // namespace

void dockPageWindow(ButtonBarRecord& bar, HWND page, bool show) {
  LONG_PTR style = GetWindowLongPtrA(page, GWL_STYLE);
  // WS_POPUP and WS_CHILD exclude each other, and SetParent does not change them itself.
  if (style & WS_POPUP) style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_CLIPCHILDREN);
  SetWindowLongPtrA(page, GWL_STYLE, style | WS_CHILD);
  const HWND parent = GetParent(bar.host);
  SetParent(page, parent);
  const PageHome home = homeOf(parent);
  // A page already listed gets no second entry.
  if (home.docked && !findRecord(*home.docked, page)) {
    const RECT b = childRectInParent(bar.host);
    DockedWindow& entry = *recordAt(*home.docked, takeRecordSlot(*home.docked));
    entry = bar.vertical
                ? DockedWindow{page, static_cast<int>(b.top), static_cast<int>(b.right), false}
                : DockedWindow{page, static_cast<int>(b.bottom), 2, true};
  }
  placePage(bar, page, true);
  // Shown only after placing, so it never appears at its old position.
  ShowWindow(page, show ? SW_SHOWNA : SW_HIDE);
}

void placePageWindows(ButtonBarRecord& bar) {
  // Hidden pages are fitted too, ready for their button's click.
  for (const BarButton& button : bar.buttons) {
    if (button.pageWindow) placePage(bar, button.pageWindow, false);
  }
}

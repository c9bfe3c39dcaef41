/*
 * Creates three combo boxes and a toolbar in one frame window, has them skinned and lets tests
 * compare the pixels they present with a known background. The constructor's order matters:
 * controls first, then the optional white fill, then skinChildControls, then a repaint, since a
 * later fill would wipe what was painted. Pixel reads look up the frame's record by index, so the
 * frame must still be registered.
 */
#include "skin/support/controls_test_window.h"

#include <commctrl.h>

#include "skin/controls/control_dispatch.h"
#include "skin/core/skin_registry.h"

namespace {

void addItems(HWND combo) {
  for (const char* item : {"超清", "高清", "普清"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// Two 16 x 16 opaque images: red, then blue.
HIMAGELIST makeImages() {
  const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
  BITMAPINFO info{};
  // The positive height stores the rows bottom-up, which does not matter here because all rows are
  // alike.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, 16, 1, 32, BI_RGB};
  void* bits = nullptr;
  const HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? 0xFFFF0000 : 0xFF0000FF;
  ImageList_Add(images, strip, nullptr);
  // ImageList_Add has copied the pixels, so the strip can go.
  DeleteObject(strip);
  return images;
}

HWND makeToolbar(HWND parent, HIMAGELIST images) {
  // The CCS styles keep the toolbar at this place and size; by default it would dock to the
  // parent's top edge.
  const HWND toolbar = CreateWindowExA(
      0, TOOLBARCLASSNAMEA, "",
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 10,
      150, 460, 48, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Must come before TB_ADDBUTTONSA, which relies on this size to read the array.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  const auto text = [](const char* t) { return reinterpret_cast<INT_PTR>(t); };
  // For the separator the first field is its width, 8 pixels, not an image index.
  TBBUTTON buttons[] = {
      {0, kToolbarOpen, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, text("打开")},
      {1, kToolbarChecked, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, text("选中")},
      {8, 0, 0, BTNS_SEP, {}, 0, 0},
      {1, kToolbarPressed, TBSTATE_ENABLED | TBSTATE_PRESSED, BTNS_BUTTON, {}, 0, text("按下")},
      {0, kToolbarDisabled, 0, BTNS_BUTTON, {}, 0, text("禁用")},
      {1, kToolbarHidden, TBSTATE_ENABLED | TBSTATE_HIDDEN, BTNS_BUTTON, {}, 0, text("隐藏")},
      {0, kToolbarMore, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, text("更多")},
  };
  SendMessageA(toolbar, TB_ADDBUTTONSA, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  return toolbar;
}

}  // namespace

ControlsTestWindow::ControlsTestWindow(bool whiteBackground) : white_(whiteBackground) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  const HWND parent = frame_.window();
  simple_ = frame_.addChild("ComboBox", CBS_SIMPLE, 10, 10, 140, 120);
  dropDown_ = frame_.addChild("ComboBox", CBS_DROPDOWN, 170, 10, 140, 160);
  dropList_ = frame_.addChild("ComboBox", CBS_DROPDOWNLIST, 330, 10, 140, 160);
  for (HWND combo : {simple_, dropDown_, dropList_}) addItems(combo);
  // Without CBS_SORT the items keep their insertion order, so index 1 is 高清.
  SendMessageA(dropList_, CB_SETCURSEL, 1, 0);
  images_ = makeImages();
  toolbar_ = makeToolbar(parent, images_);
  if (white_) {
    SkinWindowRecord* record = skinRecordAt(frame_.index());
    const RECT all{0, 0, 480, 260};
    FillRect(record->backBuffer.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(record->presentDc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  skinChildControls(frame_.index(), parent);
  repaint();
}

ControlsTestWindow::~ControlsTestWindow() {
  // The toolbar goes before the images it shows.
  DestroyWindow(toolbar_);
  // A toolbar does not free its image list. The combo boxes go later, with the frame's own window.
  if (images_) ImageList_Destroy(images_);
}

HDC ControlsTestWindow::composite() const { return skinRecordAt(frame_.index())->presentDc.get(); }

COLORREF ControlsTestWindow::background(int x, int y) const {
  return white_ ? RGB(255, 255, 255) : patternColour(x, y);
}

// Subtracts the frame's screen origin: with the frame at (40, 40), the toolbar's left 50 and top
// 190 become 10 and 150.
RECT ControlsTestWindow::placeOf(HWND control) const {
  RECT rect{}, frame{};
  GetWindowRect(control, &rect);
  GetWindowRect(frame_.window(), &frame);
  OffsetRect(&rect, -frame.left, -frame.top);
  return rect;
}

void ControlsTestWindow::repaint() const {
  RedrawWindow(frame_.window(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

/*
 * Builds, draws and acts on a popup menu of two owner-drawn items. A right click finds the row's
 * record, whose link and saved file decide which items are enabled; the tracking call then returns
 * the chosen command. MainWindow owns the menu while it is up, so the measure and draw requests
 * arrive there and are answered here for items carrying this menu's tag. Both answers take caption
 * and font from the same helpers, which keeps the measured size in step with the drawn text.
 */
#include "app/row_menu.h"

#include <shlobj.h>

#include <algorithm>
#include <array>

#include "app/clipboard_text.h"
#include "app/com_apartment.h"
#include "app/controls.h"
#include "app/download_record.h"
#include "app/row_records.h"
#include "download/download_files.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/skin_state.h"
#include "text/encoding.h"
#include "text/unique_handle.h"

namespace {

using MenuOwner = UniqueHandle<NullEmptyTraits<HMENU, DestroyMenu>>;

// Marks this menu's items among whatever else the main window draws.
constexpr ULONG_PTR kRowMenuItemTag = 0x51564D31;
constexpr int kItemHeight = 24;  // lengths at 96 dpi
constexpr int kTextIndent = 24;

bool showInFolder(const std::wstring& file) {
  // The shell call below needs COM on this thread, so the apartment is entered first and lives
  // until the function returns.
  const ComApartment com;
  PIDLIST_ABSOLUTE item = ILCreateFromPathW(file.c_str());
  if (!item) return false;
  // With a count of zero, the full id list itself names the item to select, and the shell opens
  // its parent folder.
  const HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
  ILFree(item);
  return SUCCEEDED(shown);
}

FileShower fileShower = showInFolder;

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A folder that happens to bear the video's name does not count as the video.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Mixes channel by channel: alpha 0 gives `under`, 255 gives `over`. A channel of 255 under 0 at
// alpha 96 becomes 255 * 159 / 255 = 159.
COLORREF blend(COLORREF under, COLORREF over, int alpha) {
  const auto mix = [&](int shift) {
    const int a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    return static_cast<COLORREF>((a * (255 - alpha) + b * alpha) / 255) << shift;
  };
  return mix(0) | mix(8) | mix(16);
}

// The menu's ground: the theme's colour under the white wash the lists show.
COLORREF menuBackground() {
  // The wash is at least 160, so even a black theme channel comes out at 160 and the ground stays
  // light under the black captions.
  return blend(skin.themeColour, 0xFFFFFF, std::clamp(skin.washAlpha, 160, 255));
}

HFONT menuFont() {
  const HWND list = 超级列表框2 ? 超级列表框2 : 超级列表框1;
  // WM_GETFONT returns null for a control using the system font, hence the stock fallback. The
  // list's font is only borrowed and must not be deleted here.
  const auto font = list ? reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)) : nullptr;
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring itemText(UINT command) {
  return gbkToWide(command == kCopyLinkCommand ? copyLinkText : openFolderText);
}

void addItem(HMENU menu, UINT command, bool enabled) {
  std::wstring text = itemText(command);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  // The text rides along for the keyboard and for readers of the menu; the program draws it.
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_DATA;
  item.fType = MFT_OWNERDRAW;
  item.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
  item.wID = command;
  item.dwItemData = kRowMenuItemTag;
  item.dwTypeData = text.data();
  // Inserting by position at the current count appends. The menu copies the string, so the local
  // text may go afterwards.
  InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &item);
}

// Shows the menu at `screen` and returns the chosen command (0 for none).
UINT chooseFromMenu(POINT screen, bool canCopy, bool canOpen) {
  MenuOwner menu(CreatePopupMenu());
  if (!menu) return 0;
  addItem(menu.get(), kCopyLinkCommand, canCopy);
  addItem(menu.get(), kOpenFolderCommand, canOpen);
  // The menu paints with this brush while it is up, so the brush has to outlive the tracking call.
  const GdiBrush background(CreateSolidBrush(menuBackground()));
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = background.get();
  SetMenuInfo(menu.get(), &info);
  // TPM_RETURNCMD delivers the choice as the return value instead of a WM_COMMAND; a dismissed
  // menu gives 0, which is why no command id may be 0.
  return static_cast<UINT>(TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                            screen.y, MainWindow, nullptr));
}

}  // namespace

std::optional<std::wstring> savedVideoFile(HWND list, const MvRecord& record) {
  if (std::optional<std::wstring> recorded = downloadedFile(record)) return recorded;
  // A single-page row without a title is saved under its video id, as its download names it.
  const Text untitled = list == 超级列表框2 ? record.videoId : Text();
  std::wstring named = videoFileOf(record.title, videoFolderPath(), untitled).wide();
  if (isFile(named)) return named;
  return std::nullopt;
}

void setFileShower(FileShower shower) { fileShower = shower ? shower : showInFolder; }

void onResultRowRightClicked(const NMITEMACTIVATE& click) {
  const HWND list = click.hdr.hwndFrom;
  const int row = click.iItem;
  const MvRecord* record = row >= 0 ? listRowRecord(list, row) : nullptr;
  if (!record || !MainWindow) return;
  POINT screen = click.ptAction;
  ClientToScreen(list, &screen);
  const HWND window = MainWindow;
  const UINT command =
      chooseFromMenu(screen, !record->link.empty(), savedVideoFile(list, *record).has_value());
  // The menu let messages run: the window or the row may be gone, so the record is read again.
  if (command == 0 || mainWindowGone(window)) return;
  // A deletion while the menu was up would have erased the record, leaving the earlier pointer
  // dangling.
  record = listRowRecord(list, row);
  if (!record) return;
  if (command == kCopyLinkCommand) {
    putClipboardText(MainWindow, gbkToWide(record->link));
  } else if (command == kOpenFolderCommand) {
    // The file is looked up again, since it may have vanished while the menu was open; then
    // nothing happens.
    if (const std::optional<std::wstring> file = savedVideoFile(list, *record)) fileShower(*file);
  }
}

bool measureRowMenuItem(MEASUREITEMSTRUCT& item) {
  if (item.CtlType != ODT_MENU || item.itemData != kRowMenuItemTag) return false;
  const WindowDc dc(MainWindow);
  SIZE extent{};
  if (dc) {
    const SelectedObject font(dc.get(), menuFont());
    const std::wstring text = itemText(item.itemID);
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  }
  item.itemWidth = static_cast<UINT>(extent.cx + 2 * scaled(kTextIndent));
  // The text keeps some air above and below: at 96 dpi a height of 20 asks for 28 and beats the
  // minimum of 24. Without a DC the extent stays zero and the minimum applies.
  item.itemHeight = static_cast<UINT>(std::max<LONG>(scaled(kItemHeight), extent.cy + scaled(8)));
  return true;
}

bool drawRowMenuItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_MENU || item.itemData != kRowMenuItemTag) return false;
  const HDC dc = item.hDC;
  const bool enabled = !(item.itemState & (ODS_GRAYED | ODS_DISABLED));
  // The keyboard can select a greyed item too, so the highlight also requires the item to be
  // enabled.
  const bool hot = enabled && (item.itemState & ODS_SELECTED);
  const COLORREF ground = menuBackground();
  {
    const GdiBrush fill(CreateSolidBrush(hot ? blend(ground, skin.accentColour, 96) : ground));
    FillRect(dc, &item.rcItem, fill.get());
  }
  if (hot) {
    const GdiBrush frame(CreateSolidBrush(skin.accentColour));
    FrameRect(dc, &item.rcItem, frame.get());
  }
  const SelectedObject font(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(150, 150, 150));
  RECT text = item.rcItem;
  text.left += scaled(kTextIndent);
  const std::wstring caption = itemText(item.itemID);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return true;
}

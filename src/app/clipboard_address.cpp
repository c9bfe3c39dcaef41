/*
 * Fills the visible page's empty address box from the clipboard when the main window is activated.
 * The cheap checks on window, box and clipboard change come first, so the clipboard is opened only
 * when an offer is still possible.
 */
#include "app/clipboard_address.h"

#include "app/clipboard_text.h"
#include "app/controls.h"
#include "app/main_window.h"
#include "app/outside_addresses.h"
#include "text/encoding.h"

namespace {

// The clipboard content offered last (GUI thread); 0 where the system counts no changes.
DWORD offeredSequence = 0;

HWND pageAddressBox(int page) {
  if (page == 0) return 编辑框1;
  if (page == 1) return 编辑框2;
  return nullptr;
}

}  // namespace

std::wstring clipboardOffer(std::wstring_view clipboardText, int page, bool boxEmpty) {
  if (!boxEmpty || (page != 0 && page != 1)) return {};
  const AddressKind kind = addressKindOf(clipboardText);
  const AddressKind wanted = page == 1 ? AddressKind::batch : AddressKind::single;
  return kind == wanted ? trimmedAddress(clipboardText) : std::wstring();
}

bool offerClipboardAddress(HWND window, WPARAM activation) {
  // A non-zero high word means the window is minimized, so there is no box to fill.
  if (LOWORD(activation) == WA_INACTIVE || HIWORD(activation) || window != MainWindow) return false;
  const HWND box = pageAddressBox(currentPage());
  if (!box || !IsWindowVisible(box) || GetWindowTextLengthA(box) > 0) return false;
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence != 0 && sequence == offeredSequence) return false;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
  const std::wstring address = clipboardOffer(clipboardText(window), currentPage(), true);
  if (address.empty()) return false;
  // Remembered only after an offer: content that did not suit this page can still be offered on
  // the other one.
  offeredSequence = sequence;
  SetWindowTextA(box, wideToGbk(address).c_str());
  SetFocus(box);
  SendMessageA(box, EM_SETSEL, 0, -1);
  return true;
}

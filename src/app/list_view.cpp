/*
 * Reads and changes list views through window messages and remembers in which order rows were
 * selected, which the control itself does not record. Selection, insert and delete notifications
 * reach listTrackNotification, which edits one vector of row indexes per list in selectionOrder;
 * listSelectedRows later checks that vector against the list's present state. The indexes are
 * positions, not identities, so a missed insert or delete notification would leave them pointing
 * at other rows.
 */
#include "app/list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <map>

namespace {

// Selection order per list, GUI thread only (it is changed from the lists' notifications).
std::map<HWND, std::vector<int>> selectionOrder;

bool isSelected(HWND list, int row) {
  return (SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// Moves the remembered indexes at or after `from` along with their rows. With order {5, 2, 7}, an
// insert at row 2 gives {6, 3, 8}.
void shiftRows(std::vector<int>& order, int from, int delta) {
  for (int& row : order) {
    if (row >= from) row += delta;
  }
}

}  // namespace

void listDeleteAllRows(HWND list) {
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);  // the notification forgets the selection order
}

int listAppendRow(HWND list, const Text& firstCell, LPARAM key) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.lParam = key;
  item.iItem = INT_MAX;  // past the end: the list inserts at its end and returns the index
  item.pszText = const_cast<char*>(firstCell.c_str());
  return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

bool listSetCell(HWND list, int row, int column, const Text& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  return SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)) != 0;
}

bool listSetCellWide(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  return SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)) != 0;
}

namespace {

// The cell's text through the list's get-text message of the character type.
template <typename Item, typename Char>
std::basic_string<Char> cellText(HWND list, int row, int column, UINT message) {
  // Rows out of range give an empty string before any message is sent.
  if (row < 0 || row >= listRowCount(list)) return {};
  // The list copies at most cchTextMax - 1 characters; grow until the text fits.
  std::vector<Char> buffer(256);
  for (;;) {
    Item item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const auto length =
        static_cast<size_t>(SendMessageA(list, message, row, reinterpret_cast<LPARAM>(&item)));
    // A length that fills the buffer may mean a cut text, so it is read again: 300 characters
    // first return 255, and 255 + 1 is not below 256, so the next round uses 1024. Growth ends at
    // 1048576 characters, where a longer text is returned cut.
    if (length + 1 < buffer.size() || buffer.size() >= (1u << 20)) {
      return std::basic_string<Char>(buffer.data(), std::min(length, buffer.size() - 1));
    }
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace

Text listCell(HWND list, int row, int column) {
  return cellText<LVITEMA, char>(list, row, column, LVM_GETITEMTEXTA);
}

std::wstring listCellWide(HWND list, int row, int column) {
  return cellText<LVITEMW, wchar_t>(list, row, column, LVM_GETITEMTEXTW);
}

int listRowCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

// The remembered order is a hint and the list's state decides: stale, deselected or repeated
// indexes are dropped here.
std::vector<int> listSelectedRows(HWND list) {
  std::vector<int> rows;
  const int count = listRowCount(list);
  if (auto found = selectionOrder.find(list); found != selectionOrder.end()) {
    for (int row : found->second) {
      if (row >= 0 && row < count && isSelected(list, row) &&
          std::find(rows.begin(), rows.end(), row) == rows.end()) {
        rows.push_back(row);
      }
    }
  }
  // Rows selected without a notification we saw keep the list's own order, after the others.
  for (int row = -1;
       (row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  return rows;
}

void listSelectRow(HWND list, int row, bool selected) {
  LVITEMA item{};
  // The mask limits the change to the selection bit, so the focus stays as it is. The list reports
  // the change back as LVN_ITEMCHANGED, which updates the order.
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void listScrollIntoView(HWND list, int row) { SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE); }

void listTrackNotification(const NMHDR& header) {
  const HWND list = header.hwndFrom;
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (!(change.uChanged & LVIF_STATE)) return;
      // A state change that leaves the selection bit alone, such as a focus move, must not reorder
      // the rows.
      if (!((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) return;
      auto& order = selectionOrder[list];
      const bool nowSelected = (change.uNewState & LVIS_SELECTED) != 0;
      if (change.iItem < 0) {  // every row at once
        order.clear();
        if (nowSelected) {
          for (int row = 0, count = listRowCount(list); row < count; ++row) order.push_back(row);
        }
        return;
      }
      // Erasing first keeps a row from appearing twice and puts a newly selected one last.
      std::erase(order, change.iItem);
      if (nowSelected) order.push_back(change.iItem);
      return;
    }
    case LVN_INSERTITEM: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (auto found = selectionOrder.find(list); found != selectionOrder.end()) {
        shiftRows(found->second, change.iItem, 1);
      }
      return;
    }
    case LVN_DELETEITEM: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (auto found = selectionOrder.find(list); found != selectionOrder.end()) {
        // The deleted row leaves before the later ones close the gap: deleting row 2 from {5, 2,
        // 7} gives {4, 6}.
        std::erase(found->second, change.iItem);
        shiftRows(found->second, change.iItem + 1, -1);
      }
      return;
    }
    case LVN_DELETEALLITEMS:
      selectionOrder.erase(list);
      return;
    default:
      return;
  }
}

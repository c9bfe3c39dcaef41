/*
 * Turns a click on one of four check boxes into row selections in 超级列表框1: the clicked box clears
 * its siblings, then one pass over the rows sets each row's state.
 */
#include "app/quality_selection.h"

#include "app/controls.h"
#include "app/list_view.h"

namespace {

// Unchecks every quality box but `keep`.
void uncheckOthers(HWND keep) {
  for (HWND box : {选择框1, 选择框2, 选择框3, 选择框4}) {
    // BM_SETCHECK raises no BN_CLICKED, so clearing the siblings does not run their handlers.
    if (box != keep) SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

}  // namespace

void onSelectAllClicked() {
  // On an empty list the click only toggles its own box.
  const int rows = listRowCount(超级列表框1);
  if (rows <= 0) return;
  uncheckOthers(选择框1);
  for (int row = 0; row < rows; ++row) {
    listSelectRow(超级列表框1, row, true);
    listScrollIntoView(超级列表框1, row);
  }
}

void onOnlyQualityClicked(HWND box, std::string_view quality) {
  const int rows = listRowCount(超级列表框1);
  // Leaving before uncheckOthers means several boxes can stay checked while the list is empty.
  if (rows <= 0) return;
  uncheckOthers(box);
  for (int row = 0; row < rows; ++row) {
    listSelectRow(超级列表框1, row, listCell(超级列表框1, row, 0) == quality);
  }
}

void onOnlySuperQualityClicked() { onOnlyQualityClicked(选择框2, "超清"); }
void onOnlyHighQualityClicked() { onOnlyQualityClicked(选择框3, "高清"); }
void onOnlyNormalQualityClicked() { onOnlyQualityClicked(选择框4, "普清"); }

// Control skin dispatch: which children of a skinned window are taken over, with which records,
// properties and procedures.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/bar_skins.h"
#include "skin/controls/button_skin.h"
#include "skin/controls/combo_skin.h"
#include "skin/controls/container_skin.h"
#include "skin/controls/control_common.h"
#include "skin/controls/control_dispatch.h"
#include "skin/controls/edit_skin.h"
#include "skin/controls/list_skin.h"
#include "skin/controls/toolbar_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"

namespace {

// Adds system controls to a test window, runs the skin's walk over them and checks what it left
// behind. A control that is taken over has a new window procedure, a record in the array for its
// kind inside the window's SkinWindowRecord, and window properties that hold the owner's index,
// its own place in that array counted from 1, and the procedure it had before. Tests read all
// three because they must agree: the property is the way from a window to its record. Later tests
// cover repeated walks, destroyed containers, toolbars that are containers too, and hover state.
WNDPROC procOf(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
}

class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_INTERNET_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
  }
  SkinWindowRecord& record() { return *skinRecordAt(frame.index()); }
  // A child of each case's class and style, in a column; null where one could not be made.
  template <typename Case, std::size_t N>
  std::vector<HWND> addColumn(const Case (&cases)[N]) {
    std::vector<HWND> children;
    for (const Case& c : cases) {
      // The number of children made so far gives the row, so the third stands at 36. Failed ones
      // are kept as null, which keeps children[i] in step with cases[i].
      const int y = static_cast<int>(children.size()) * 18;
      children.push_back(frame.addChild(c.className, c.style, 0, y, 120, 18, "文字"));
    }
    return children;
  }
  TestFrame frame{460, 400};
};

struct ChildCase {
  const char* name;
  const char* className;
  DWORD style;
  WNDPROC expected;  // null: left alone
};

}  // namespace

TEST_F(DispatchTest, ChildrenAreTakenOverByClassAndStyle) {
  // The order of this table matters, for the checks after the loop use fixed positions: 0 is the
  // push button, 4 the automatic check box and 9 the edit. At 18 pixels a row, the 21 children end
  // at 378, inside the frame's height of 400.
  const ChildCase cases[] = {
      {"push button", "Button", BS_PUSHBUTTON, buttonSkinProc},
      {"default push button", "Button", BS_DEFPUSHBUTTON, buttonSkinProc},
      {"owner-drawn button", "Button", BS_OWNERDRAW, nullptr},
      {"check box", "Button", BS_CHECKBOX, buttonSkinProc},
      {"automatic check box", "Button", BS_AUTOCHECKBOX, buttonSkinProc},
      {"three-state check box", "Button", BS_AUTO3STATE, nullptr},
      {"radio button", "Button", BS_RADIOBUTTON, nullptr},
      {"automatic radio button", "Button", BS_AUTORADIOBUTTON, buttonSkinProc},
      {"group box", "Button", BS_GROUPBOX, nullptr},
      {"edit", "Edit", 0, editSkinProc},
      {"combo box", "ComboBox", CBS_DROPDOWNLIST, comboSkinProc},
      {"track bar", TRACKBAR_CLASSA, 0, trackBarSkinProc},
      {"progress bar", PROGRESS_CLASSA, 0, progressSkinProc},
      {"list box", "ListBox", 0, listSkinProc},
      {"list view", WC_LISTVIEWA, LVS_REPORT, listSkinProc},
      {"sorted list view", WC_LISTVIEWA, LVS_REPORT | LVS_SORTASCENDING, nullptr},
      {"tree view", WC_TREEVIEWA, 0, listSkinProc},
      {"date-time picker", DATETIMEPICK_CLASSA, 0, listSkinProc},
      {"up-down", UPDOWN_CLASSA, 0, upDownSkinProc},
      {"header", WC_HEADERA, 0, headerSkinProc},
      {"static", "Static", 0, nullptr},
  };
  const std::vector<HWND> children = addColumn(cases);
  // Stops here if a class is not available, because the later checks would otherwise read
  // properties of a null window.
  for (std::size_t i = 0; i < children.size(); ++i)
    ASSERT_NE(children[i], nullptr) << cases[i].name;
  skinChildControls(frame.index(), frame.window());

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const HWND child = children[i];
    if (!cases[i].expected) {
      // A property that reads 0 means that the window has no owner in the skin. The group box is
      // among these: this walk leaves it alone, and only skinContainer takes it over.
      EXPECT_EQ(readProp(child, prop::kOwnerIndex), 0);
      EXPECT_NE(procOf(child), buttonSkinProc);
      continue;
    }
    EXPECT_EQ(procOf(child), cases[i].expected);
    EXPECT_EQ(readProp(child, prop::kOwnerIndex), frame.index());
    // The index counts from 1, so 0 stays free to mean that there is none.
    EXPECT_GE(readProp(child, prop::kIndex), 1);
    // Without the saved procedure the skin could not hand on the messages it does not handle
    // itself.
    EXPECT_NE(readProp(child, prop::kPreviousProc), 0);
  }
  // Push buttons become owner-drawn; check boxes keep their style.
  EXPECT_EQ(GetWindowLongPtrA(children[0], GWL_STYLE) & 0xF, BS_OWNERDRAW);
  EXPECT_EQ(GetWindowLongPtrA(children[4], GWL_STYLE) & 0xF, BS_AUTOCHECKBOX);

  SkinWindowRecord& r = record();
  // Two push buttons, two check boxes, one radio button, in walking order.
  ASSERT_EQ(r.buttons.size(), 5u);
  // Positions 0 and 1 are the push buttons, 2 and 3 the check boxes, and 4 the radio button, so
  // one record of each kind is looked at.
  EXPECT_EQ(r.buttons[0].kind, kPushButton);
  EXPECT_EQ(r.buttons[2].kind, kCheckBox);
  EXPECT_EQ(r.buttons[4].kind, kRadioButton);
  EXPECT_EQ(r.buttons[2].text, "文字");
  EXPECT_EQ(r.buttons[2].parent, frame.window());
  // The list views' headers are headers too (the sorted list's as well), with the list's font.
  EXPECT_EQ(r.headers.size(), 3u);
  EXPECT_EQ(r.lists.size(), 4u);  // list box, list view, tree view, date-time picker
  EXPECT_EQ(r.lists[1].dirty, true);
  EXPECT_EQ(r.edits.size(), 1u);
  EXPECT_EQ(readProp(children[9], prop::kTextColour), 0);
}

TEST_F(DispatchTest, WithTheSwitchOffNothingIsTakenOver) {
  // The switch has to be off before the walk, since that is when it is read.
  setSkinOptions({.skinChildControls = false});
  const HWND button = frame.addChild("Button", BS_PUSHBUTTON, 0, 0, 80, 24, "按钮");
  const HWND edit = frame.addChild("Edit", 0, 0, 30, 80, 24, "");
  const WNDPROC buttonProc = procOf(button);
  skinChildControls(frame.index(), frame.window());
  EXPECT_EQ(procOf(button), buttonProc);
  EXPECT_EQ(procOf(edit) == editSkinProc, false);
  // The array holds one empty record from the start, so its size is 1 even though no button was
  // taken over; the null window is what shows it.
  EXPECT_EQ(record().buttons.size(), 1u);
  EXPECT_EQ(record().buttons[0].window, nullptr);  // the placeholder stays empty
  EXPECT_EQ(GetWindowLongPtrA(button, GWL_STYLE) & 0xF, BS_PUSHBUTTON);
}

// A second walk must find the existing record and not subclass again. If it stored the skin's
// procedure as the previous one, passing a message on would call the same procedure without end.
TEST_F(DispatchTest, EachKindSkinnedTwiceHasOneRecordAndIsNotItsOwnPreviousProcedure) {
  struct KindCase {
    const char* name;
    const char* className;
    DWORD style;
    WNDPROC procedure;
    std::function<int(SkinWindowRecord&, HWND)> records;
  };
  // Turns a pointer to one of the record arrays into a function that counts the entries for a
  // given window. The inner function keeps its own copy of the pointer, so it can be stored in the
  // table after the outer call has ended.
  const auto recordsIn = [](auto SkinWindowRecord::*array) {
    return [array](SkinWindowRecord& owner, HWND window) {
      return static_cast<int>(std::ranges::count_if(
          owner.*array, [window](const auto& record) { return record.window == window; }));
    };
  };
  const KindCase cases[] = {
      {"push button", "Button", BS_PUSHBUTTON, buttonSkinProc,
       recordsIn(&SkinWindowRecord::buttons)},
      {"check box", "Button", BS_AUTOCHECKBOX, buttonSkinProc,
       recordsIn(&SkinWindowRecord::buttons)},
      {"radio button", "Button", BS_AUTORADIOBUTTON, buttonSkinProc,
       recordsIn(&SkinWindowRecord::buttons)},
      {"edit", "Edit", 0, editSkinProc, recordsIn(&SkinWindowRecord::edits)},
      {"combo box", "ComboBox", CBS_DROPDOWNLIST, comboSkinProc,
       recordsIn(&SkinWindowRecord::combos)},
      {"track bar", TRACKBAR_CLASSA, 0, trackBarSkinProc, recordsIn(&SkinWindowRecord::trackBars)},
      {"progress bar", PROGRESS_CLASSA, 0, progressSkinProc,
       recordsIn(&SkinWindowRecord::progressBars)},
      {"up-down", UPDOWN_CLASSA, 0, upDownSkinProc, recordsIn(&SkinWindowRecord::upDowns)},
      {"list view", WC_LISTVIEWA, LVS_REPORT, listSkinProc, recordsIn(&SkinWindowRecord::lists)},
      {"header", WC_HEADERA, 0, headerSkinProc, recordsIn(&SkinWindowRecord::headers)},
  };
  const std::vector<HWND> children = addColumn(cases);
  for (std::size_t i = 0; i < children.size(); ++i)
    ASSERT_NE(children[i], nullptr) << cases[i].name;
  // CCS_NORESIZE keeps the toolbar at the given place and size, beside the 120 pixel wide column
  // of the other controls.
  const HWND toolbar = frame.addChild(TOOLBARCLASSNAMEA, CCS_NORESIZE, 200, 0, 200, 30, "");
  skinChildControls(frame.index(), frame.window());
  skinChildControls(frame.index(), frame.window());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Counting by window and not by array size keeps other entries out of the result: the list
    // view brings a header of its own into the same array as the header from the table.
    EXPECT_EQ(cases[i].records(record(), children[i]), 1);
    EXPECT_EQ(procOf(children[i]), cases[i].procedure);
    EXPECT_NE(readPropAs<WNDPROC>(children[i], prop::kPreviousProc), cases[i].procedure);
  }
  EXPECT_EQ(recordsIn(&SkinWindowRecord::toolbars)(record(), toolbar), 1);
  // A toolbar keeps its previous procedure under a separate property, so it is checked outside the
  // loop.
  EXPECT_NE(readPropAs<WNDPROC>(toolbar, prop::kToolbarPreviousProc), toolbarSkinProc);
}

TEST_F(DispatchTest, TheFirstButtonTakesThePlaceholder) {
  EXPECT_EQ(record().buttons.size(), 1u);
  const HWND button = frame.addChild("Button", BS_PUSHBUTTON, 0, 0, 80, 24, "按钮");
  skinPushButtons(frame.index(), frame.window());
  // The size stays at 1 because the button fills the empty record and is not appended after it.
  // Its index of 1 therefore belongs to buttons[0].
  ASSERT_EQ(record().buttons.size(), 1u);
  EXPECT_EQ(record().buttons[0].window, button);
  EXPECT_EQ(readProp(button, prop::kIndex), 1);
}

TEST_F(DispatchTest, WalkingTheSameGroupBoxTwiceRegistersItsChildrenOnce) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 10, 10, 300, 200, "组");
  frame.addChild("Button", BS_PUSHBUTTON, 10, 20, 80, 24, "按钮", group);
  frame.addChild("Edit", 0, 10, 50, 80, 24, "", group);
  // The first call registers the group box and walks its children; the second walks the same
  // windows again and must add nothing to any of the three arrays.
  skinContainer(group);
  skinContainer(group);
  EXPECT_EQ(record().containers.size(), 1u);
  EXPECT_EQ(record().buttons.size(), 1u);
  EXPECT_EQ(record().edits.size(), 1u);
  EXPECT_EQ(record().containers[0].kind, kContainerGroupBox);
  EXPECT_EQ(procOf(group), containerSkinProc);
}

TEST_F(DispatchTest, AContainerDestroyedInTheMiddleLeavesConsecutiveIndexes) {
  HWND groups[4];
  for (int i = 0; i < 4; ++i) {
    groups[i] = frame.addChild("Button", BS_GROUPBOX, 10, 10 + 60 * i, 200, 50, "");
    skinContainer(groups[i]);
  }
  // Confirms the numbering from 1 to 4 before one is removed.
  ASSERT_EQ(readProp(groups[3], prop::kIndex), 4);
  // Removing the second record moves the later ones down a place, so their properties have to
  // follow: the third window goes from 3 to 2 and the fourth from 4 to 3. A property left at 4
  // would point past the end of the three records.
  DestroyWindow(groups[1]);
  ASSERT_EQ(record().containers.size(), 3u);
  EXPECT_EQ(readProp(groups[0], prop::kIndex), 1);
  EXPECT_EQ(readProp(groups[2], prop::kIndex), 2);
  EXPECT_EQ(readProp(groups[3], prop::kIndex), 3);
  EXPECT_EQ(record().containers[1].window, groups[2]);
}

TEST_F(DispatchTest, AToolbarWithChildrenIsAlsoAContainerThatIsNotDrawn) {
  const HWND toolbar = frame.addChild(TOOLBARCLASSNAMEA, CCS_NORESIZE, 0, 0, 300, 30, "");
  // The child is what makes the toolbar a container as well, and it must exist before the walk.
  frame.addChild("Edit", 0, 100, 2, 80, 20, "", toolbar);
  skinToolbars(frame.index(), frame.window());
  EXPECT_EQ(procOf(toolbar), containerSkinProc);  // the container's procedure is on top
  // The toolbar's data lies under its own property names, so the container's properties on the
  // same window do not overwrite it.
  EXPECT_EQ(readProp(toolbar, prop::kToolbarOwnerIndex), frame.index());
  EXPECT_EQ(readProp(toolbar, prop::kToolbarIndex), 1);
  ASSERT_EQ(record().containers.size(), 1u);
  // The container role serves the children only; the toolbar must not be painted as a group box or
  // tab control.
  EXPECT_FALSE(record().containers[0].draw);
  // The edit goes into the record of the frame window, although its direct parent is the toolbar.
  EXPECT_EQ(record().edits[0].window, FindWindowExA(toolbar, nullptr, "Edit", nullptr));
}

TEST_F(DispatchTest, HoverIsPaintedOncePerEntryAndAgainForAnotherKind) {
  SkinWindowRecord& r = record();
  const HWND button = frame.addChild("Button", BS_PUSHBUTTON, 0, 0, 80, 24, "");
  const HWND track = frame.addChild(TRACKBAR_CLASSA, 0, 0, 40, 80, 24, "");
  struct Step {
    HWND window;
    int index;
    int kind;
    bool paints;
  };
  // Both controls have index 1, so the index alone cannot tell them apart. The first entry paints,
  // repeats do not, changing to the track bar paints once, and going back to the button paints
  // again because only the latest hover is remembered.
  const Step steps[] = {
      {button, 1, kHotButton, true},   {button, 1, kHotButton, false},
      {button, 1, kHotButton, false},  {track, 1, kHotTrackBar, true},
      {track, 1, kHotTrackBar, false}, {button, 1, kHotButton, true},
  };
  // Each call changes the remembered hover, so the steps depend on this order.
  for (const Step& step : steps)
    EXPECT_EQ(hoverEntered(r, step.window, step.index, step.kind), step.paints);
  hoverLeft(r);
  // The last step left the button hot, and without hoverLeft this call would return false.
  EXPECT_TRUE(hoverEntered(r, button, 1, kHotButton));
}

// The bar's table and methods: attach, adding and inserting, removing with the renumbering of
// separators and tooltips, hiding, page windows, and the renumbering when a bar goes.
#include <windows.h>
#include <commctrl.h>

#include "bar_fixture.h"
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"
#include "support/wait.h"

namespace {

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What the tooltip control knows about one button. If the tool is missing, exists stays false and
// rect and text stay empty.
struct Tool {
  bool exists = false;
  RECT rect{};
  std::string text;
};

// Looks a tool up by the host window and the button's index. It takes two messages: the first
// tells whether the tool exists and where it lies, the second fetches its text.
Tool toolOf(ButtonBarRecord& bar, UINT_PTR id) {
  char text[128] = {};
  TTTOOLINFOA info{};
  // The V1 size ends the structure after lpszText, a form that older versions of the common
  // controls accept too.
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = bar.host;
  info.uId = id;
  info.lpszText = text;
  Tool tool;
  tool.exists =
      SendMessageA(bar.tooltip.window(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
  if (!tool.exists) return tool;
  tool.rect = info.rect;
  SendMessageA(bar.tooltip.window(), TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  tool.text = text;
  return tool;
}

// A button's rectangle in a horizontal bar, by default 85 by 70; buttonAt(90, 60) is {90, 0, 150,
// 70}.
RECT buttonAt(int x, int width = 85) { return RECT{x, 0, x + width, 70}; }

}  // namespace

TEST_F(BarTest, AttachTakesOverTheHostAndNumbersTheBars) {
  const int before = buttonBarCount();
  attach();
  // A new bar goes to the end of the table and indices start at 1, so its index equals the new
  // count.
  EXPECT_EQ(readIndexProp(host, prop::kIndex), before + 1);
  EXPECT_EQ(readIndexProp(host, prop::kOwnerIndex), frame.index());
  EXPECT_NE(readProp(host, prop::kPreviousProc), 0);
  EXPECT_EQ(GetWindowLongPtrA(host, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(buttonBarProc));
  EXPECT_NE(record().tooltip.window(), nullptr);
  EXPECT_EQ(record().fontSize, 12);
  EXPECT_EQ(record().clientWidth, 280);
  EXPECT_EQ(record().clientHeight, 72);
  // A second attach to the same host is refused; an unattached object answers nothing.
  EXPECT_EQ(ButtonBar().attach(host, 85, 70), 0);
  ButtonBar loose;
  EXPECT_FALSE(loose.addButton({}));
  EXPECT_FALSE(loose.setChecked(1, true));
  EXPECT_TRUE(sameRect(loose.getButtonRect(1), RECT{}));
  EXPECT_EQ(loose.getCaption(1), "");
}

TEST_F(BarTest, ButtonsAreAppendedAndInsertedFivePixelsApart) {
  attach();
  addButtons({"一", "三"});
  EXPECT_TRUE(sameRect(bar.getButtonRect(1), buttonAt(0)));
  EXPECT_TRUE(sameRect(bar.getButtonRect(2), buttonAt(90)));
  // Taking position 2 pushes the old second button to 3. The new one starts at 0 + 85 + 5 = 90 and
  // is 60 wide, so the third moves to 90 + 60 + 5 = 155.
  ASSERT_TRUE(bar.addButton(BarButtonOptions{.caption = "二", .width = 60, .position = 2}));
  EXPECT_EQ(bar.getCaption(1), "一");
  EXPECT_EQ(bar.getCaption(2), "二");
  EXPECT_EQ(bar.getCaption(3), "三");
  EXPECT_TRUE(sameRect(bar.getButtonRect(2), buttonAt(90, 60)));
  EXPECT_TRUE(sameRect(bar.getButtonRect(3), buttonAt(155)));
  // Positions outside 1..count are refused.
  EXPECT_FALSE(bar.addButton(BarButtonOptions{.caption = "x", .position = 4}));
  // Leaving the position out appends, but an explicit 0 fails. So does 4 with three buttons: a
  // position can't be used to append.
  EXPECT_FALSE(bar.addButton(BarButtonOptions{.caption = "x", .position = 0}));
  EXPECT_EQ(record().count(), 3);
  EXPECT_TRUE(sameRect(bar.getButtonRect(4), RECT{}));
}

TEST_F(BarTest, AVerticalBarStacksItsButtons) {
  attach(BarOptions{.vertical = true});
  addButtons({"一", "二"});
  // The second button starts at 70 + 5 = 75 and keeps x at 0. The extra parentheses keep the
  // commas in the braces from splitting the macro's argument.
  EXPECT_TRUE(sameRect(bar.getButtonRect(2), (RECT{0, 75, 85, 145})));
}

TEST_F(BarTest, RemovingRenumbersTooltipsSeparatorsAndTheSelection) {
  attach(BarOptions{.exclusive = true});
  bar.addButton(BarButtonOptions{.caption = "一", .tooltipText = "第一"});
  bar.addButton(BarButtonOptions{.caption = "二"});
  bar.addButton(BarButtonOptions{.caption = "三", .tooltipText = "第三", .checked = true});
  // A separator is stored as the index of the button it follows. Three buttons have two gaps, both
  // used here; after the first removal two buttons share one gap, so the list is {1}.
  bar.addSeparator(1);
  bar.addSeparator(2);
  EXPECT_EQ(toolOf(record(), 1).text, "第一");
  EXPECT_FALSE(toolOf(record(), 2).exists);
  EXPECT_EQ(toolOf(record(), 3).text, "第三");

  ASSERT_TRUE(bar.removeButton(1));
  EXPECT_EQ(bar.getCaption(1), "二");
  // Tool ids are indices: the third button's tip is tool 2 now, over the button's new place.
  EXPECT_FALSE(toolOf(record(), 1).exists);
  const Tool moved = toolOf(record(), 2);
  EXPECT_EQ(moved.text, "第三");
  // The button had been at 2 * (85 + 5) = 180. The separator before it adds no width, so it lands
  // at exactly 90.
  EXPECT_TRUE(sameRect(moved.rect, buttonAt(90)));
  EXPECT_FALSE(toolOf(record(), 3).exists);
  // A separator after the last button goes; the selected button keeps its selection.
  EXPECT_EQ(record().separators, std::vector<int>{1});
  EXPECT_EQ(record().selected, 2);
  EXPECT_TRUE(bar.isChecked(2));

  EXPECT_FALSE(bar.removeButton(3));
  ASSERT_TRUE(bar.removeButton(2));
  // 0 stands for no selection: the selected button itself went, and the selection does not pass to
  // the one left.
  EXPECT_EQ(record().selected, 0);
  EXPECT_TRUE(record().separators.empty());
  EXPECT_FALSE(toolOf(record(), 2).exists);
}

TEST_F(BarTest, HidingAButtonClosesItsGapAndShowingRestoresIt) {
  attach(BarOptions{.exclusive = true});
  addButtons({"一", "二", "三"});
  // Hiding keeps the index, so the third button is still 3 although it moves into the second one's
  // place. The five-pixel gap goes along with the width.
  ASSERT_TRUE(bar.setHidden(2));
  EXPECT_TRUE(bar.isHidden(2));
  const RECT hidden = bar.getButtonRect(2);
  EXPECT_EQ(hidden.right - hidden.left, 0);
  EXPECT_TRUE(sameRect(bar.getButtonRect(3), buttonAt(90)));
  // A hidden button can be neither checked nor hit.
  EXPECT_FALSE(bar.setChecked(2, true));
  // x = 95 lies in the third button's new span, 90 to 175, and the handler has to report 3, not 2.
  clickAt(host, 95, 35);
  EXPECT_EQ(clicks, std::vector<int>{3});
  ASSERT_TRUE(bar.setHidden(2, false));
  EXPECT_FALSE(bar.isHidden(2));
  EXPECT_TRUE(sameRect(bar.getButtonRect(2), buttonAt(90)));
  EXPECT_TRUE(sameRect(bar.getButtonRect(3), buttonAt(180)));
}

TEST_F(BarTest, ExclusiveCheckingByProgramCallsTheHandlerAndKeepsOneChecked) {
  attach(BarOptions{.exclusive = true});
  bar.addButton(BarButtonOptions{.caption = "一", .checked = true});
  addButtons({"二", "三"});
  EXPECT_EQ(record().selected, 1);
  ASSERT_TRUE(bar.setChecked(3, true));
  // The handler ran once, for setChecked; adding the first button already checked set the
  // selection without a call.
  EXPECT_EQ(clicks, std::vector<int>{3});
  EXPECT_FALSE(bar.isChecked(1));
  EXPECT_TRUE(bar.isChecked(3));
  EXPECT_EQ(record().selected, 3);
  EXPECT_EQ(record().lastClicked, 3);
  bar.setDisabled(2);
  EXPECT_TRUE(bar.isDisabled(2));
  EXPECT_FALSE(bar.setChecked(2, true));
  EXPECT_FALSE(bar.setChecked(9, true));
}

TEST_F(BarTest, OutsideExclusiveModeOnlyToggleButtonsCheck) {
  attach();
  bar.addButton(BarButtonOptions{.caption = "开关", .toggle = true, .checked = true});
  bar.addButton(BarButtonOptions{.caption = "按钮", .checked = true});
  EXPECT_TRUE(bar.isChecked(1));
  EXPECT_FALSE(bar.isChecked(2));  // not a toggle: the request is ignored
  EXPECT_TRUE(bar.setChecked(1, false));
  EXPECT_FALSE(bar.isChecked(1));
  EXPECT_FALSE(bar.setChecked(2, true));
  // Unlike in exclusive mode, changing a toggle button by program doesn't reach the click handler.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(BarTest, SetButtonReplacesCaptionAndTooltip) {
  attach();
  bar.addButton(BarButtonOptions{.image = redPicture, .caption = "旧", .tooltipText = "旧提示"});
  bar.addButton(BarButtonOptions{.image = redPicture, .caption = "无提示"});
  ASSERT_TRUE(bar.setButton(1, BarButtonChange{.caption = "新", .tooltipText = "新提示"}));
  EXPECT_EQ(bar.getCaption(1), "新");
  EXPECT_EQ(toolOf(record(), 1).text, "新提示");
  // A button without a tip gets a tool when it is given one.
  ASSERT_TRUE(bar.setButton(2, BarButtonChange{.tooltipText = "后来的提示"}));
  EXPECT_EQ(toolOf(record(), 2).text, "后来的提示");
  EXPECT_FALSE(bar.setButton(3, {}));
}

TEST_F(BarTest, PageWindowsAreDockedBesideTheBarAndFollowTheSelection) {
  attach(BarOptions{.exclusive = true});
  const auto makePage = [] {
    return CreateWindowExA(0, "Static", "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 50, 50, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  };
  const HWND first = makePage(), second = makePage();
  bar.addButton(BarButtonOptions{.caption = "一", .checked = true, .pageWindow = first});
  bar.addButton(BarButtonOptions{.caption = "二", .pageWindow = second});
  // Adding the button makes the page a child of the frame, not of the bar's host. WS_POPUP has to
  // go because it can't be combined with WS_CHILD.
  for (HWND page : {first, second}) {
    EXPECT_EQ(GetParent(page), frame.window());
    const LONG_PTR style = GetWindowLongPtrA(page, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_POPUP | WS_CLIPCHILDREN));
  }
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));

  // Below the bar (which ends at 20 + 72), two pixels in from the sides.
  RECT place{};
  GetWindowRect(first, &place);
  // GetWindowRect answers in screen coordinates. A RECT is laid out as two POINTs, hence the count
  // of 2 that converts both corners to the frame's client coordinates.
  MapWindowPoints(HWND_DESKTOP, frame.window(), reinterpret_cast<POINT*>(&place), 2);
  EXPECT_TRUE(sameRect(place, (RECT{2, 92, 398, 238})))
      << place.left << "," << place.top << "," << place.right << "," << place.bottom;
  const SkinWindowRecord& owner = *skinRecordAt(frame.index());
  ASSERT_GE(owner.dockedWindows.size(), 2u);
  EXPECT_EQ(owner.dockedWindows[0].window, first);
  EXPECT_EQ(owner.dockedWindows[0].top, 92);
  EXPECT_EQ(owner.dockedWindows[0].left, 2);
  EXPECT_TRUE(owner.dockedWindows[0].fullWidth);
  EXPECT_EQ(owner.dockedWindows[1].window, second);

  // x = 130 falls in the second button, 90 to 175. One click both switches the pages and calls the
  // handler.
  clickAt(host, 130, 35);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(BarTest, WhenABarGoesTheOthersAreRenumberedAndStillAnswer) {
  attach();
  addButtons({"甲"});
  const HWND otherHost = frame.addChild("Static", SS_NOTIFY, 10, 120, 280, 72);
  ButtonBar other;
  const int otherIndex = other.attach(otherHost, 85, 70);
  // The later bar sits right behind the fixture's, so removing the fixture's bar has to lower its
  // index by exactly one.
  ASSERT_EQ(otherIndex, readIndexProp(host, prop::kIndex) + 1);
  other.addButton(BarButtonOptions{.caption = "乙"});
  const int count = buttonBarCount();
  DestroyWindow(host);
  EXPECT_EQ(buttonBarCount(), count - 1);
  EXPECT_EQ(readIndexProp(otherHost, prop::kIndex), otherIndex - 1);
  EXPECT_EQ(other.getCaption(1), "乙");
  EXPECT_TRUE(other.addButton(BarButtonOptions{.caption = "丙"}));
  // Once its host is destroyed, a bar object answers like one that was never attached.
  EXPECT_EQ(bar.getCaption(1), "");
}

TEST_F(BarTest, TheHostsOwnerIndexFollowsTheSkinTable) {
  // This frame is registered after the fixture's and sits behind it in the skin table, so it moves
  // when the fixture's entry is taken out.
  TestFrame later(300, 100);
  const HWND laterHost = later.addChild("Static", SS_NOTIFY, 0, 0, 280, 72);
  ButtonBar laterBar;
  laterBar.attach(laterHost, 85, 70);
  const int index = later.index();
  ASSERT_EQ(readIndexProp(laterHost, prop::kOwnerIndex), index);
  // The fixture's window leaves the table: the later window and its bar's host move down.
  unskinFrame(frame.window());
  EXPECT_EQ(later.index(), index - 1);
  EXPECT_EQ(readIndexProp(laterHost, prop::kOwnerIndex), index - 1);
  // Registers the fixture's window again, so the test leaves it in the skin table as it found it.
  registerPatternedWindow(frame.window());
}

// The bar under the pointer: clicks in exclusive and toggle modes, split parts, the hit rules on
// edges and in the gaps, and the hover fades driven by the bar's timer.
#include "bar_fixture.h"
#include "support/wait.h"

namespace {

// Puts the real pointer on a point of the host (hover and leave tracking follow the real pointer)
// and delivers the move.
void pointAt(HWND host, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(host, &screen);
  SetCursorPos(screen.x, screen.y);
  moveTo(host, x, y);
}

void pointAway(HWND host) {
  RECT frame{};
  GetWindowRect(GetAncestor(host, GA_ROOT), &frame);
  SetCursorPos(frame.right + 100, frame.bottom + 100);
}

}  // namespace

TEST_F(BarTest, ExclusiveClicksCallTheHandlerOnlyForANewSelection) {
  attach(BarOptions{.exclusive = true});
  bar.addButton(BarButtonOptions{.caption = "一", .checked = true});
  addButtons({"二", "三"});
  paintNow();
  clickAt(host, 40, 35);  // the selected button: repainted, nothing called
  EXPECT_TRUE(clicks.empty());
  clickAt(host, 130, 35);
  EXPECT_EQ(clicks, std::vector<int>{2});
  EXPECT_TRUE(bar.isChecked(2));
  EXPECT_FALSE(bar.isChecked(1));
  EXPECT_EQ(record().selected, 2);
  clickAt(host, 130, 35);
  EXPECT_EQ(clicks, std::vector<int>{2});
  clickAt(host, 220, 35);
  EXPECT_EQ(clicks, (std::vector<int>{2, 3}));
}

TEST_F(BarTest, ToggleButtonsFlipAndEveryClickCallsTheHandler) {
  attach();
  bar.addButton(BarButtonOptions{.caption = "开关", .toggle = true});
  addButtons({"按钮"});
  clickAt(host, 40, 35);
  EXPECT_TRUE(bar.isChecked(1));
  clickAt(host, 40, 35);
  EXPECT_FALSE(bar.isChecked(1));
  clickAt(host, 130, 35);
  clickAt(host, 130, 35);
  EXPECT_FALSE(bar.isChecked(2));
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(BarTest, TheSplitPartCallsTheSplitHandler) {
  attach();
  bar.addButton(BarButtonOptions{.caption = "一", .hasSplit = true, .toggle = true});
  EXPECT_EQ(record().button(1).splitOffset, 70);
  EXPECT_EQ(record().button(1).splitPartWidth, 13);
  clickAt(host, 78, 35);
  EXPECT_EQ(splitClicks, std::vector<int>{1});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(bar.isChecked(1));  // the split part does not toggle
  clickAt(host, 30, 35);
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_TRUE(bar.isChecked(1));
}

TEST_F(BarTest, HitsFollowTheEdgeRulesAndNeverTheGaps) {
  attach();
  addButtons({"一", "二", "三"});
  bar.setDisabled(3);
  struct Case {
    int x, y;
    int expected;  // 0: no click
  } cases[] = {
      {0, 35, 0},    // left edge of the first button
      {1, 35, 1},    // just inside
      {40, 0, 1},    // top edge
      {40, 70, 1},   // bottom edge
      {40, 71, 0},   // below
      {85, 35, 0},   // right edge
      {87, 35, 0},   // the gap
      {89, 35, 0},   // the gap
      {90, 35, 0},   // left edge of the second button
      {91, 35, 2},   // inside the second
      {220, 35, 0},  // a disabled button is never hit
  };
  for (const Case& c : cases) {
    clicks.clear();
    clickAt(host, c.x, c.y);
    EXPECT_EQ(clicks, c.expected ? std::vector<int>{c.expected} : std::vector<int>{})
        << "at " << c.x << "," << c.y;
  }
}

TEST_F(BarTest, HoveringFadesTheGlassInToItsFullAlphaAndOutAgain) {
  attach();
  addButtons({"一", "二"});
  paintNow();
  // Left of the picture, inside the glass's upper half.
  const int x = kButtonX[1] + 8, y = 8;
  ASSERT_EQ(barPixel(x, y), skinAt(x, y));
  pointAt(host, 130, 35);
  EXPECT_EQ(record().hot, 2);
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().fadeIn.step == kFadeSteps; }, 3000));
  EXPECT_TRUE(record().hovering);
  EXPECT_EQ(record().fadeIn.button, 2);
  EXPECT_GT(lightness(barPixel(x, y)), lightness(skinAt(x, y)) + 60);
  // The glass stays at its full alpha while the pointer rests.
  const COLORREF full = barPixel(x, y);
  testsupport::pumpFor(100);
  EXPECT_EQ(barPixel(x, y), full);

  pointAway(host);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !record().hovering; }, 3000));
  EXPECT_EQ(record().hot, 0);
  // After eight steps down the skin shows again and the timer has stopped.
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().fadeOut.button == 0; }, 3000));
  EXPECT_EQ(barPixel(x, y), skinAt(x, y));
  EXPECT_FALSE(KillTimer(host, reinterpret_cast<UINT_PTR>(host)));
}

TEST_F(BarTest, MovingToTheNextButtonFadesOneOutAndTheOtherInTogether) {
  attach();
  addButtons({"一", "二", "三"});
  paintNow();
  pointAt(host, 40, 35);
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().fadeIn.step >= 3; }, 3000));
  pointAt(host, 130, 35);
  EXPECT_EQ(record().fadeOut.button, 1);
  EXPECT_EQ(record().fadeOut.step, 0);
  EXPECT_EQ(record().fadeIn.button, 2);
  EXPECT_EQ(record().fadeIn.step, 0);
  // A fade-out cut short by the next one: its button shows its normal state at once.
  pointAt(host, 220, 35);
  EXPECT_EQ(barPixel(8, 8), skinAt(8, 8));
  EXPECT_EQ(record().fadeOut.button, 2);
  EXPECT_EQ(record().fadeIn.button, 3);
  pointAway(host);
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().fadeOut.button == 0; }, 3000));
}

TEST_F(BarTest, TheGapEndsTheHotState) {
  attach();
  addButtons({"一", "二"});
  paintNow();
  pointAt(host, 40, 35);
  EXPECT_EQ(record().hot, 1);
  pointAt(host, 87, 35);
  EXPECT_EQ(record().hot, 0);
  EXPECT_EQ(record().underPointer, 0);
  EXPECT_EQ(record().fadeOut.button, 1);
  pointAway(host);
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().fadeOut.button == 0; }, 3000));
}

TEST_F(BarTest, APointerThatCrossesOnlyAGapLeavesNoTimerRunning) {
  attach();
  addButtons({"一", "二"});
  paintNow();
  pointAt(host, 87, 35);
  ASSERT_TRUE(testsupport::waitUntil([&] { return record().hovering; }, 3000));
  pointAway(host);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !record().hovering; }, 3000));
  testsupport::pumpFor(100);
  EXPECT_FALSE(KillTimer(host, reinterpret_cast<UINT_PTR>(host)));
}

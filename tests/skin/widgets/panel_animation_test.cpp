// The panel's animation players: the frames in a loop with their delays, stopping (the panel shows
// again), replacing (the size stays), moving, and the threads ending with the panel: on detach,
// on replacement, at process exit, with nothing left running and every GDI+ object released.
#include "panel_fixture.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/pictures.h"
#include "skin/widgets/animation_player.h"
#include "support/wait.h"

namespace {

std::string_view banner() { return skinPictureBytes(SkinPicture::CreditBanner); }

// Whether the host's screen shows the panel's image under the rectangle.
bool screenShowsPanel(HWND host, HDC panel, const RECT& place) {
  const WindowDc screen(host);
  for (int y = place.top; y < place.bottom; y += 3) {
    for (int x = place.left; x < place.right; x += 3) {
      if (pixelAt(screen.get(), x, y) != pixelAt(panel, x, y)) return false;
    }
  }
  return true;
}

class AnimationTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    threadsBefore = testsupport::processThreadCount();
    accountingBefore = SkinAccounting::now();
    attach(PanelOptions{
        .shape = kPanelRectangle, .picture = redPicture, .pictureMode = kPictureStretched});
  }
  [[nodiscard]] PanelAnimation& animation(int index = 1) {
    return record().animations[static_cast<std::size_t>(index) - 1];
  }
  bool waitForFrames(int count) {
    return testsupport::waitUntil(
        [&] { return animation().player && animation().player->framesShown() >= count; }, 3000);
  }
  int threadsBefore = 0;
  SkinAccounting accountingBefore{};
};

}  // namespace

TEST_F(AnimationTest, ThreeFramesShowInALoopEachForItsDelay) {
  ASSERT_EQ(panel.addAnimation(banner(), 0, 0, 120, 80), 1);
  std::vector<int> seen;
  std::vector<ULONGLONG> at;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const int frame = animation().player->lastFrame();
        if (frame >= 0 && (seen.empty() || seen.back() != frame)) {
          seen.push_back(frame);
          at.push_back(GetTickCount64());
        }
        return seen.size() >= 5;
      },
      5000));
  const std::vector<int> expected = {seen[0], (seen[0] + 1) % 3, (seen[0] + 2) % 3, seen[0],
                                     (seen[0] + 1) % 3};
  EXPECT_EQ(seen, expected);
  // Three delays of 20 hundredths go by between a frame and its return (with slack for a
  // busy machine, but far from running freely).
  EXPECT_GE(at[3] - at[0], 3u * 150u);
  EXPECT_FALSE(screenShowsPanel(host, panel.getBackBuffer(), RECT{0, 0, 120, 80}));
}

TEST_F(AnimationTest, StoppingShowsThePanelAgainAndStartingResumes) {
  ASSERT_EQ(panel.addAnimation(banner(), 10, 10, 60, 40), 1);
  ASSERT_TRUE(waitForFrames(2));
  ASSERT_TRUE(panel.stopAnimation());
  EXPECT_TRUE(animation().stop);
  EXPECT_EQ(animation().player, nullptr);
  EXPECT_TRUE(screenShowsPanel(host, panel.getBackBuffer(), RECT{10, 10, 70, 50}));
  EXPECT_EQ(testsupport::processThreadCount(), threadsBefore);
  ASSERT_TRUE(panel.startAnimation());
  EXPECT_FALSE(animation().stop);
  EXPECT_TRUE(waitForFrames(2));
  EXPECT_FALSE(panel.stopAnimation(2));
  EXPECT_FALSE(panel.startAnimation(0));
}

TEST_F(AnimationTest, ReplacingKeepsTheSizeUnlessANewOneIsGiven) {
  ASSERT_EQ(panel.addAnimation(banner(), 0, 0, 100, 50), 1);
  ASSERT_EQ(panel.addAnimation(redPicture, 5, 6, std::nullopt, std::nullopt, 1), 1);
  EXPECT_EQ(animation().x, 5);
  EXPECT_EQ(animation().y, 6);
  EXPECT_EQ(animation().width, 100);
  EXPECT_EQ(animation().height, 50);
  EXPECT_EQ(animation().picture, redPicture);
  ASSERT_EQ(panel.addAnimation(banner(), 0, 0, 30, std::nullopt, 1), 1);
  EXPECT_EQ(animation().width, 30);
  EXPECT_EQ(animation().height, 50);
  // Appended without a size: the picture's own.
  ASSERT_EQ(panel.addAnimation(banner(), 0, 0), 2);
  EXPECT_EQ(animation(2).width, 311);
  EXPECT_EQ(animation(2).height, 168);
  EXPECT_EQ(panel.addAnimation({}, 0, 0), -1);
  EXPECT_EQ(panel.addAnimation("not a picture", 0, 0), -1);
  EXPECT_EQ(panel.addAnimation(banner(), 0, 0, 10, 10, 3), -1);
  EXPECT_EQ(SkinPanel().addAnimation(banner(), 0, 0), -1);
}

TEST_F(AnimationTest, MovingPlaysOnAtTheNewPlaceAndClearsTheOld) {
  ASSERT_EQ(panel.addAnimation(banner(), 0, 0, 50, 30), 1);
  ASSERT_TRUE(waitForFrames(1));
  ASSERT_TRUE(panel.moveAnimation(AnimationPlace{.x = 60, .y = 40}));
  EXPECT_EQ(animation().x, 60);
  EXPECT_EQ(animation().width, 50);
  EXPECT_TRUE(screenShowsPanel(host, panel.getBackBuffer(), RECT{0, 0, 50, 30}));
  EXPECT_TRUE(waitForFrames(1));
  EXPECT_FALSE(panel.moveAnimation({}, 4));
}

TEST_F(AnimationTest, DestroyingTheHostWhilePlayingEndsEveryThread) {
  for (int i = 0; i < 3; ++i) panel.addAnimation(banner(), 10 * i, 0, 40, 30);
  ASSERT_TRUE(waitForFrames(2));
  EXPECT_EQ(runningAnimationThreads(), 3);
  // Repaints while the players copy the panel's image.
  for (int i = 0; i < 10; ++i) paintNow();
  DestroyWindow(host);
  // Joined before the destruction returned: no thread left, every object released. The count the
  // program's end reads before it ends GDI+ says so too.
  EXPECT_EQ(testsupport::processThreadCount(), threadsBefore);
  EXPECT_EQ(runningAnimationThreads(), 0);
  EXPECT_EQ(SkinAccounting::now(), accountingBefore);
}

TEST_F(AnimationTest, QuickReplacementsLeaveOnePlayer) {
  panel.addAnimation(banner(), 0, 0, 60, 40);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(panel.addAnimation(i % 2 ? banner() : std::string_view(redPicture), i, i,
                                 std::nullopt, std::nullopt, 1),
              1);
  }
  EXPECT_EQ(testsupport::processThreadCount(), threadsBefore + 1);
  EXPECT_EQ(runningAnimationThreads(), 1);
  panel.stopAnimation();
  EXPECT_EQ(testsupport::processThreadCount(), threadsBefore);
  EXPECT_EQ(runningAnimationThreads(), 0);
}

TEST_F(AnimationTest, ProcessExitStopsThePlayersOfLiveHosts) {
  panel.addAnimation(banner(), 0, 0, 60, 40);
  ASSERT_TRUE(waitForFrames(1));
  clearSkinPanels();
  EXPECT_EQ(testsupport::processThreadCount(), threadsBefore);
  // The host lives on with its own procedure's answers.
  EXPECT_EQ(panel.imageCount(), -1);
  SendMessageA(host, WM_PAINT, 0, 0);
  DestroyWindow(host);
}

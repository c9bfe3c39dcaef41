// A bar on a static host inside a skinned test window whose back buffer holds the pattern, with
// recorded click and split-click calls.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/support/skin_test_support.h"
#include "skin/widgets/button_bar.h"
#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/widget_test_support.h"

class BarTest : public testing::Test {
 protected:
  static constexpr int kHostX = 10, kHostY = 20;
  // x of the program's buttons (85 wide, 5 apart).
  static constexpr int kButtonX[] = {0, 90, 180};

  void SetUp() override;
  void TearDown() override;

  // Attaches the bar to the host with 85 x 70 buttons.
  void attach(const BarOptions& options = {});
  // Adds buttons with the captions (and the red picture), options left out.
  void addButtons(std::initializer_list<const char*> captions);
  // Runs the bar's full paint now.
  void paintNow();
  [[nodiscard]] ButtonBarRecord& record() const { return *barRecordOf(host); }
  // The bar's back buffer, and the skin the host lies on.
  [[nodiscard]] COLORREF barPixel(int x, int y) const;
  [[nodiscard]] static COLORREF skinAt(int x, int y) {
    return patternColour(kHostX + x, kHostY + y);
  }

  static void recordClick(int index) { clicks.push_back(index); }
  static void recordSplitClick(int index) { splitClicks.push_back(index); }
  static std::vector<int> clicks;
  static std::vector<int> splitClicks;

  TestFrame frame{400, 240};
  HWND host = nullptr;
  ButtonBar bar;
  ByteSet redPicture;
};

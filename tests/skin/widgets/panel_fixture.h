// A panel on a static host inside a skinned test window whose back buffer holds the pattern.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "skin/support/skin_test_support.h"
#include "skin/widgets/panel_record.h"
#include "skin/widgets/skin_panel.h"
#include "skin/widgets/widget_test_support.h"

class PanelTest : public testing::Test {
 protected:
  static constexpr int kHostX = 20, kHostY = 30, kWidth = 120, kHeight = 80;

  void SetUp() override;
  void TearDown() override;

  // Attaches the panel and paints it at once.
  void attach(const PanelOptions& options);
  void paintNow();
  [[nodiscard]] PanelRecord& record() const { return *panelRecordOf(host); }
  [[nodiscard]] COLORREF panelPixel(int x, int y) const;
  [[nodiscard]] static COLORREF skinAt(int x, int y) {
    return patternColour(kHostX + x, kHostY + y);
  }

  TestFrame frame{300, 200};
  HWND host = nullptr;
  SkinPanel panel;
  ByteSet redPicture;
};

[[nodiscard]] inline bool isRed(COLORREF c) {
  return red(c) > 200 && green(c) < 40 && blue(c) < 40;
}

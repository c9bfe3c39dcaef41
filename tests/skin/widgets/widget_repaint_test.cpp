// A window whose skin changed has its bars and panels take the new background; the widgets of
// other windows keep theirs.
#include <gtest/gtest.h>

#include "skin/core/skin_registry.h"
#include "skin/support/skin_test_support.h"
#include "skin/widgets/button_bar.h"
#include "skin/widgets/skin_panel.h"
#include "skin/widgets/widget_repaint.h"

namespace {

// Paints the frame's whole rendered area one colour in its back buffer, which serves as the new
// skin that the widgets are expected to copy. The frame must still have its record, because the
// pointer is used directly.
void fillBackBuffer(TestFrame& frame, COLORREF colour) {
  SkinWindowRecord& record = *skinRecordAt(frame.index());
  const RECT all{0, 0, record.renderedWidth, record.renderedHeight};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(record.backBuffer.dc(), &all, brush);
  DeleteObject(brush);
}

}  // namespace

TEST(WidgetRepaintTest, TheWidgetsOfTheChangedWindowTakeTheNewSkin) {
  TestFrame changed(300, 200), other(300, 200);
  ButtonBar bar, otherBar;
  SkinPanel panel;
  const HWND barHost = changed.addChild("Static", SS_NOTIFY, 0, 0, 280, 72);
  const HWND panelHost = changed.addChild("Static", 0, 0, 100, 100, 60);
  const HWND otherHost = other.addChild("Static", SS_NOTIFY, 0, 0, 280, 72);
  bar.attach(barHost, 85, 70);
  otherBar.attach(otherHost, 85, 70);
  panel.attach(panelHost, PanelOptions{.shape = kPanelRectangle});
  for (HWND host : {barHost, panelHost, otherHost}) UpdateWindow(host);
  // The host sits at 0,0 in the frame, so pixel 200,30 of the bar shows pixel 200,30 of the
  // frame's pattern.
  ASSERT_EQ(pixelAt(bar.getBackBuffer(), 200, 30), patternColour(200, 30));

  // Both frames turn green, so a repaint of otherBar would show up as well.
  fillBackBuffer(changed, 0x00FF00);
  fillBackBuffer(other, 0x00FF00);
  // UpdateWindow paints only where an update region is pending, so the second loop reaches just
  // the hosts invalidated by this call.
  markWidgetsForRepaint(changed.window());
  for (HWND host : {barHost, panelHost, otherHost}) UpdateWindow(host);
  EXPECT_EQ(pixelAt(bar.getBackBuffer(), 200, 30), 0x00FF00u);
  EXPECT_EQ(pixelAt(panel.getBackBuffer(), 50, 30), 0x00FF00u);
  EXPECT_EQ(pixelAt(otherBar.getBackBuffer(), 200, 30), patternColour(200, 30));
}

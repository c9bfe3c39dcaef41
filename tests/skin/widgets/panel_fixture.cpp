/*
 * Creates the host and the red picture before a test and drains the message queue after it; redraw
 * followed by UpdateWindow paints before pixels are read.
 */
#include "panel_fixture.h"

#include "support/wait.h"

void PanelTest::SetUp() {
  ensureSkinModule();
  redPicture = solidPicture(10, 10, 0x0000FF);
  host = frame.addChild("Static", SS_NOTIFY, kHostX, kHostY, kWidth, kHeight);
}

void PanelTest::TearDown() { testsupport::pumpMessages(); }

void PanelTest::attach(const PanelOptions& options) {
  ASSERT_GE(panel.attach(host, options), 1);
  paintNow();
}

void PanelTest::paintNow() {
  panel.redraw();
  UpdateWindow(host);
}

COLORREF PanelTest::panelPixel(int x, int y) const { return pixelAt(panel.getBackBuffer(), x, y); }

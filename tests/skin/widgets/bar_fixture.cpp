/*
 * Gives each bar test a new host and empty click lists, then helpers to attach, fill and paint the
 * bar before its pixels are read.
 */
#include "bar_fixture.h"

#include "support/wait.h"

std::vector<int> BarTest::clicks;
std::vector<int> BarTest::splitClicks;

void BarTest::SetUp() {
  ensureSkinModule();
  // The lists are static, as the handlers that fill them are, so they would otherwise keep the
  // previous test's clicks.
  clicks.clear();
  splitClicks.clear();
  redPicture = solidPicture(32, 32, 0x0000FF);
  host = frame.addChild("Static", SS_NOTIFY, kHostX, kHostY, 280, 72);
  keepUnderPointer(frame.window());
}

void BarTest::TearDown() { testsupport::pumpMessages(); }

void BarTest::attach(const BarOptions& options) {
  ASSERT_GE(bar.attach(host, 85, 70, options), 1);
  bar.setClickHandler(recordClick);
  bar.setSplitClickHandler(recordSplitClick);
}

void BarTest::addButtons(std::initializer_list<const char*> captions) {
  for (const char* caption : captions)
    bar.addButton(BarButtonOptions{.image = redPicture, .caption = caption});
}

void BarTest::paintNow() {
  bar.redraw();
  // Delivers a pending WM_PAINT before returning, without waiting for the message loop.
  UpdateWindow(host);
}

COLORREF BarTest::barPixel(int x, int y) const { return pixelAt(bar.getBackBuffer(), x, y); }

// Labels drawn by the skin on a test window whose back buffer holds a known pattern: glow text on
// the skin behind them, their text box, wrapping, and text changes shown at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/controls/control_dispatch.h"
#include "skin/controls/label_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

// The main window's status line and about text.
const LabelOptions kStatusLine{
    .textColour = 0xFFFFFF, .glowColour = 0x000000, .alignment = 1, .lineAlignment = 1};
const LabelOptions kAboutText{.textColour = 0xFFFFFF,
                              .glowColour = 0xFF0000,
                              .alignment = 1,
                              .lineAlignment = 1,
                              .wordWrap = true};

class LabelSkinTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureSkinModule();
    setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  }
  SkinWindowRecord& record() { return *skinRecordAt(frame.index()); }
  LabelSkin& labelRecord(HWND label) {
    return record().labels[findRecord(record().labels, label) - 1];
  }
  HWND addLabel(int x, int y, int width, int height, const char* text,
                const LabelOptions& options = kStatusLine, HWND parent = nullptr) {
    const HWND label =
        frame.addChild("Static", SS_LEFT | SS_NOPREFIX, x, y, width, height, text, parent);
    EXPECT_TRUE(skinLabel(label, options));
    return label;
  }
  static void repaint(HWND control) {
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
  }
  TestFrame frame{400, 300};
};

// Bounding box of the near-white text pixels of an image of the given width.
RECT whiteInk(const std::vector<COLORREF>& image, int width) {
  RECT box{width, 1 << 20, -1, -1};
  for (std::size_t i = 0; i < image.size(); ++i) {
    const COLORREF c = image[i];
    if (red(c) < 200 || green(c) < 200 || blue(c) < 200) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    box.left = std::min<LONG>(box.left, x);
    box.top = std::min<LONG>(box.top, y);
    box.right = std::max<LONG>(box.right, x);
    box.bottom = std::max<LONG>(box.bottom, y);
  }
  return box;
}

// Bounding box of the pixels that differ from the skin behind a label at (left, top).
RECT drawnBox(const std::vector<COLORREF>& image, int width, int left, int top) {
  RECT box{width, 1 << 20, -1, -1};
  for (std::size_t i = 0; i < image.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    if (image[i] == patternColour(left + x, top + y)) continue;
    box.left = std::min<LONG>(box.left, x);
    box.top = std::min<LONG>(box.top, y);
    box.right = std::max<LONG>(box.right, x);
    box.bottom = std::max<LONG>(box.bottom, y);
  }
  return box;
}

}  // namespace

TEST_F(LabelSkinTest, LabelsAreRegisteredInOrderUnderTheirSkinnedWindow) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 10, 10, 300, 100, "");
  const HWND first = addLabel(20, 20, 100, 16, "一", kStatusLine, group);
  const HWND second = addLabel(20, 140, 100, 16, "二");
  EXPECT_EQ(readProp(first, prop::kIndex), 1);
  EXPECT_EQ(readProp(second, prop::kIndex), 2);
  EXPECT_EQ(readProp(first, prop::kOwnerIndex), frame.index());
  const LabelSkin& skinned = labelRecord(first);
  EXPECT_TRUE(skinned.glow);
  EXPECT_EQ(skinned.glowColour, 0);
  EXPECT_EQ(skinned.textColour, 0xFFFFFFu);
  EXPECT_EQ(skinned.font.face, "宋体");
  EXPECT_EQ(skinned.font.size, 12);
  EXPECT_TRUE(skinned.needsRepaint);
  // Registering again changes nothing (the label must not become its own previous procedure).
  EXPECT_TRUE(skinLabel(first, kAboutText));
  EXPECT_EQ(record().labels.size(), 2u);
  SetWindowTextA(first, "再一次");
  // A label outside every skinned window keeps its system look.
  const HWND loose =
      CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(skinLabel(loose));
  EXPECT_EQ(readProp(loose, prop::kPreviousProc), 0);
  DestroyWindow(loose);
  // Without a glow colour the text is plain.
  const HWND plain = addLabel(20, 180, 100, 16, "三", LabelOptions{});
  EXPECT_FALSE(labelRecord(plain).glow);
  EXPECT_EQ(labelRecord(plain).glowColour, -1);
}

TEST_F(LabelSkinTest, GlowTextIsDrawnOnTheSkinBehindTheLabel) {
  const HWND label = addLabel(30, 40, 200, 20, "下载信息");
  repaint(label);
  EXPECT_FALSE(labelRecord(label).needsRepaint);
  const std::vector<COLORREF> image = compositeImage(label);
  EXPECT_EQ(screenImage(label), image);
  // Far from the centred text the skin shows untouched.
  EXPECT_EQ(image[10 * 200 + 2], patternColour(32, 50));
  EXPECT_EQ(image[10 * 200 + 197], patternColour(227, 50));
  // White text, and a dark glow around it.
  const RECT ink = whiteInk(image, 200);
  ASSERT_LE(ink.left, ink.right);
  int darkened = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = ink.left - 3; x <= ink.right + 3; ++x) {
      const COLORREF skin = patternColour(30 + x, 40 + y), c = image[y * 200 + x];
      if (red(c) + green(c) + blue(c) + 30 < red(skin) + green(skin) + blue(skin)) ++darkened;
    }
  EXPECT_GT(darkened, 20);
}

TEST_F(LabelSkinTest, TheTextBoxStartsTwoPixelsLeftAndIsEightWider) {
  // Centred text sits 2 pixels right of the label's centre.
  const HWND label = addLabel(30, 40, 200, 20, "一二三一二三",
                              LabelOptions{.textColour = 0xFFFFFF, .alignment = 1});
  repaint(label);
  const RECT ink = drawnBox(compositeImage(label), 200, 30, 40);
  ASSERT_LE(ink.left, ink.right);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100 + 2, 1.5) << ink.left << " " << ink.right;
  // Far-aligned text ends 6 pixels beyond the label, so its last pixels are cut off: the ink
  // reaches the label's right edge.
  const HWND farLabel = addLabel(30, 80, 200, 20, "一二三一二三",
                                 LabelOptions{.textColour = 0xFFFFFF, .alignment = 2});
  repaint(farLabel);
  EXPECT_EQ(drawnBox(compositeImage(farLabel), 200, 30, 80).right, 199);
}

TEST_F(LabelSkinTest, StatusLinesStayOnOneLineAndTheAboutTextWraps) {
  const char* text = "这是一段很长很长的文字，比标签宽得多，一行放不下";
  const HWND status = addLabel(20, 20, 100, 80, text, kStatusLine);
  const HWND about = addLabel(200, 20, 100, 80, text, kAboutText);
  repaint(status);
  repaint(about);
  const RECT line = whiteInk(compositeImage(status), 100);
  const RECT wrapped = whiteInk(compositeImage(about), 100);
  ASSERT_LE(line.top, line.bottom);
  ASSERT_LE(wrapped.top, wrapped.bottom);
  EXPECT_LE(line.bottom - line.top, 14) << "one line";
  EXPECT_GE(wrapped.bottom - wrapped.top, 24) << "more than two lines";
  EXPECT_GE(line.right, 90) << "the long line runs to the edge";
}

TEST_F(LabelSkinTest, LineBreaksOfTheAboutTextDrawAsLineBreaks) {
  // CR LF breaks a line and draws no glyph; an empty line keeps its height.
  const HWND crlf = addLabel(20, 20, 160, 80, "第一行\r\n\r\n第三行", kAboutText);
  const HWND spaced = addLabel(200, 20, 160, 80, "第一行\n \n第三行", kAboutText);
  const HWND single = addLabel(20, 120, 160, 80, "第一行", kAboutText);
  for (HWND label : {crlf, spaced, single}) repaint(label);
  const RECT withBreaks = whiteInk(compositeImage(crlf), 160);
  const RECT reference = whiteInk(compositeImage(spaced), 160);
  const RECT oneLine = whiteInk(compositeImage(single), 160);
  EXPECT_EQ(withBreaks.left, reference.left);
  EXPECT_EQ(withBreaks.right, reference.right);
  EXPECT_EQ(withBreaks.bottom - withBreaks.top, reference.bottom - reference.top);
  EXPECT_EQ(withBreaks.right - withBreaks.left, oneLine.right - oneLine.left) << "no box glyph";
  EXPECT_GE(withBreaks.bottom - withBreaks.top, 2 * (oneLine.bottom - oneLine.top) + 12)
      << "three lines high";
}

TEST_F(LabelSkinTest, NewTextIsShownAtOnceWithoutTheSystemsText) {
  const HWND label = addLabel(30, 40, 200, 16, "下载信息");
  repaint(label);
  const SkinAccounting before = SkinAccounting::now();
  std::vector<COLORREF> last = compositeImage(label);
  for (int i = 0; i < 100; ++i) {
    const std::string text = "已下载 " + std::to_string(i) + "%";
    SetWindowTextA(label, text.c_str());
    // No message is processed in between: the change is drawn by the call itself.
    const std::vector<COLORREF> shown = compositeImage(label);
    ASSERT_NE(shown, last) << i;
    ASSERT_EQ(screenImage(label), shown) << i;
    last = shown;
  }
  EXPECT_EQ(SkinAccounting::now(), before);
  char stored[64] = {};
  GetWindowTextA(label, stored, sizeof stored);
  EXPECT_STREQ(stored, "已下载 99%");
  // What is shown is what a full paint of the stored text draws, and nothing waits to be drawn.
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(label, &update, FALSE));
  paintLabel(label);
  EXPECT_EQ(compositeImage(label), last);
}

TEST_F(LabelSkinTest, APaintWithoutReasonCopiesTheCompositeAndAMoveRedraws) {
  const HWND label = addLabel(30, 40, 200, 16, "进度");
  repaint(label);
  const std::vector<COLORREF> painted = compositeImage(label);
  SkinWindowRecord& owner = record();
  SetPixel(owner.presentDc.get(), 30 + 100, 40 + 8, 0x00FF00);
  repaint(label);
  EXPECT_EQ(screenImage(label)[8 * 200 + 100], 0x00FF00u) << "copied from the composite";
  // Moved (or shown) it is drawn afresh.
  MoveWindow(label, 30, 40, 200, 16, FALSE);
  SendMessageA(label, WM_MOVE, 0, MAKELPARAM(30, 40));
  EXPECT_TRUE(labelRecord(label).needsRepaint);
  UpdateWindow(label);
  EXPECT_EQ(compositeImage(label), painted);
  EXPECT_EQ(screenImage(label), painted);
  labelRecord(label).needsRepaint = false;
  SendMessageA(label, WM_SHOWWINDOW, TRUE, 0);
  EXPECT_TRUE(labelRecord(label).needsRepaint);
}

TEST_F(LabelSkinTest, ALabelOnAHiddenPageIsDrawnWhenItsPageIsShown) {
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 10, 10, 300, 200, "");
  ShowWindow(group, SW_HIDE);
  skinContainer(group, ContainerOptions{.alpha = 0});
  const HWND label = addLabel(10, 20, 200, 100, "关于本程序的一段说明文字", kAboutText, group);
  ShowWindow(group, SW_SHOWNA);
  UpdateWindow(group);
  UpdateWindow(label);
  const std::vector<COLORREF> shown = compositeImage(label);
  EXPECT_NE(whiteInk(shown, 200).right, -1) << "the text is drawn";
  EXPECT_EQ(screenImage(label), shown);
}

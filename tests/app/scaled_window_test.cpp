// The main window on a screen of another scale (run once per DPI, the Wine prefix's LogPixels set
// to it): the window and every control at their 96-dpi places times the scale, text made for the
// DPI and never cut, the frame drawn at the scale, and a move to a screen of another scale laid
// out again with nothing left behind.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/list_view.h"
#include "app_fixture.h"
#include "graphics/gdip_image.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/skin_registry.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/message_box_hook.h"
#include "skin/support/box_script.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

namespace {

// The DPI this run was started for, as the run's prefix was set.
int expectedDpi() {
  const char* value = std::getenv("QV_TEST_DPI");
  return value ? std::atoi(value) : kBaseDpi;
}

int at(int value, int dpi) { return MulDiv(value, dpi, kBaseDpi); }

// Every control's place and size at 96 dpi, in its parent's client coordinates.
struct Place {
  HWND* control;
  const char* name;
  int x, y, width, height;
};
const Place kPlaces[] = {
    {&图片框1, "图片框1", 8, 32, 280, 72},
    {&画板1, "画板1", 304, 40, 136, 48},
    {&选择夹1, "选择夹1", 8, 112, 440, 392},
    {&分组框6, "分组框6", 8, 504, 440, 64},
    {&标签4, "标签4", 8, 16, 144, 16},
    {&标签1, "标签1", 152, 16, 176, 16},
    {&按钮4, "按钮4", 336, 12, 44, 22},
    {&按钮5, "按钮5", 388, 12, 44, 22},
    {&标签3, "标签3", 8, 40, 144, 16},
    {&标签2, "标签2", 152, 40, 280, 16},
    {&分组框3, "分组框3", 8, 8, 336, 48},
    {&编辑框1, "编辑框1", 8, 16, 320, 24},
    {&按钮2, "按钮2", 352, 16, 80, 40},
    {&分组框4, "分组框4", 8, 64, 424, 320},
    {&超级列表框2, "超级列表框2", 8, 16, 408, 296},
    {&分组框2, "分组框2", 8, 8, 336, 48},
    {&编辑框2, "编辑框2", 8, 16, 320, 24},
    {&按钮1, "按钮1", 352, 16, 80, 40},
    {&分组框1, "分组框1", 8, 64, 424, 320},
    {&超级列表框1, "超级列表框1", 8, 16, 408, 240},
    {&进度条1, "进度条1", 8, 264, 408, 16},
    {&选择框1, "选择框1", 16, 288, 56, 24},
    {&选择框2, "选择框2", 72, 288, 80, 24},
    {&选择框3, "选择框3", 152, 288, 80, 24},
    {&选择框4, "选择框4", 232, 288, 80, 24},
    {&按钮3, "按钮3", 336, 288, 80, 24},
    {&分组框5, "分组框5", 8, 8, 424, 376},
    {&标签5, "标签5", 8, 24, 408, 344},
};

void expectNear(int actual, int expected, const char* what) {
  EXPECT_LE(std::abs(actual - expected), 1) << what << ": " << actual << " for " << expected;
}

void expectLaidOutAt(HWND window, int dpi) {
  RECT frame{};
  GetWindowRect(window, &frame);
  expectNear(frame.right - frame.left, at(461, dpi), "window width");
  expectNear(frame.bottom - frame.top, at(574, dpi), "window height");
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    ASSERT_NE(*place.control, nullptr);
    const RECT rect = childRect(*place.control);
    expectNear(rect.left, at(place.x, dpi), "x");
    expectNear(rect.top, at(place.y, dpi), "y");
    expectNear(rect.right - rect.left, at(place.width, dpi), "width");
    expectNear(rect.bottom - rect.top, at(place.height, dpi), "height");
  }
}

// The height of the control's font in pixels (the cell height of its characters).
int fontPixels(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  LOGFONTA description{};
  if (!font || !GetObjectA(font, sizeof description, &description)) return 0;
  return std::abs(description.lfHeight);
}

// The text's extent in the control's own font; with a width, wrapped at it.
SIZE textExtent(HWND control, int wrapWidth = 0) {
  const std::string text = windowText(control);
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT box{0, 0, wrapWidth, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box,
            DT_CALCRECT | DT_NOPREFIX | (wrapWidth ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {box.right - box.left, box.bottom - box.top};
}

// Left and right ends of the pixels in a rectangle that are nearly white on `dc` and were not on
// `under` (the same place before it was drawn over).
struct Span {
  int left = 1 << 30, right = -1;
  [[nodiscard]] int width() const { return right >= left ? right - left + 1 : 0; }
};
Span whiteSpan(HDC dc, HDC under, const RECT& area) {
  Span span;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y), before = GetPixel(under, x, y);
      if (std::min({red(c), green(c), blue(c)}) <= 200 || colourDistance(c, before) < 60) continue;
      span.left = std::min(span.left, x);
      span.right = std::max(span.right, x);
    }
  }
  return span;
}

class ScaledWindowTest : public MainWindowTest {
 protected:
  SkinWindowRecord& frame() { return *skinRecordAt(frameIndexOf(window)); }
  void repaint() {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::pumpMessages();
  }
  // Tells the window it now stands on a screen of `dpi`, with the rectangle the system would
  // suggest: its place kept, its size at the new scale.
  void moveToDpi(int dpi) {
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT suggested{rect.left, rect.top, rect.left + at(461, dpi), rect.top + at(574, dpi)};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    repaint();
  }
};

}  // namespace

TEST_F(ScaledWindowTest, TheScreenHasTheScaleThisRunWasStartedFor) {
  EXPECT_EQ(windowDpi(window), expectedDpi());
  EXPECT_EQ(skinDpi(), expectedDpi());
}

TEST_F(ScaledWindowTest, TheWindowAndEveryControlAreTheirTableSizesTimesTheScale) {
  expectLaidOutAt(window, expectedDpi());
  SkinWindowRecord& record = frame();
  EXPECT_EQ(record.captionHeight, at(25, expectedDpi()));
  ASSERT_EQ(record.captionButtons.size(), 2u);
  EXPECT_EQ(record.captionButtons[1].width, at(38, expectedDpi()));
  EXPECT_EQ(record.captionButtons[1].height, at(18, expectedDpi()));
  // The strip keeps to the right edge at every scale.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(record.stripX + record.stripWidth - 1, client.right);
}

TEST_F(ScaledWindowTest, TextIsMadeForTheScreensDpiAndFitsEveryControl) {
  const int dpi = expectedDpi();
  EXPECT_EQ(fontPixels(标签1), at(12, dpi));
  // Single-line controls: the whole text fits the control.
  for (HWND control : {标签1, 标签2, 标签3, 标签4, 按钮1, 按钮2, 按钮3, 按钮4, 按钮5, 选择框1,
                       选择框2, 选择框3, 选择框4}) {
    SCOPED_TRACE(windowText(control));
    RECT client{};
    GetClientRect(control, &client);
    const SIZE extent = textExtent(control);
    EXPECT_GE(extent.cy, at(12, dpi) - 1) << "the text grows with the scale";
    EXPECT_LE(extent.cy, client.bottom);
    // A check box gives its square and a gap to the left of the text.
    const int room =
        client.right - (className(control) == "Button" &&
                                (GetWindowLongPtrA(control, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX
                            ? at(16, dpi)
                            : 0);
    EXPECT_LE(extent.cx, room);
  }
  // The about text wraps in its box and still ends inside it.
  RECT about{};
  GetClientRect(标签5, &about);
  EXPECT_LE(textExtent(标签5, about.right).cy, about.bottom);
}

TEST_F(ScaledWindowTest, TheSkinDrawsTheLabelsTextAtTheScale) {
  const int dpi = expectedDpi();
  // The rows the text covers: where the label drawn with its text differs from it drawn empty
  // (in the window's composite: at 200 % the status lines lie below the test screen's edge).
  const std::string text = windowText(标签4);
  SetWindowTextA(标签4, "");
  testsupport::pumpMessages();
  const std::vector<COLORREF> empty = compositeImage(标签4);
  SetWindowTextA(标签4, text.c_str());
  testsupport::pumpMessages();
  const std::vector<COLORREF> drawn = compositeImage(标签4);
  RECT client{};
  GetClientRect(标签4, &client);
  ASSERT_EQ(drawn.size(), empty.size());
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(client.right * client.bottom));
  int first = -1, last = -1;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * client.right + x);
      if (colourDistance(drawn[i], empty[i]) < 60) continue;
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  ASSERT_GE(first, 0) << "the text is drawn";
  // A 12-pixel face and its glow, at the scale: 11 rows and more at 96 dpi.
  EXPECT_GE(last - first + 1, at(11, dpi)) << "rows " << first << " to " << last;
}

TEST_F(ScaledWindowTest, ListRowsGrowWithTheScale) {
  const int dpi = expectedDpi();
  ASSERT_EQ(listAppendRow(超级列表框2, "超清"), 0);
  listSetCell(超级列表框2, 0, 1, "一首歌");
  RECT row{LVIR_BOUNDS};
  ASSERT_TRUE(SendMessageA(超级列表框2, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
  EXPECT_GE(row.bottom - row.top, at(12, dpi));
  LVCOLUMNA column{LVCF_WIDTH};
  ASSERT_TRUE(SendMessageA(超级列表框2, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)));
  expectNear(column.cx, at(150, dpi), "title column width");
}

TEST_F(ScaledWindowTest, TheFrameOutlineAndCaptionButtonsAreDrawnAtTheScale) {
  const int dpi = expectedDpi();
  SkinWindowRecord& record = frame();
  repaint();
  const HDC back = record.backBuffer.dc();
  ASSERT_NE(back, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  // Across the left edge, halfway down: the dark outer outline, then the light inner one, a
  // pixel wide each at 96 dpi and as wide as the scale makes them.
  const int middle = client.bottom / 2;
  const COLORREF outer = GetPixel(back, 0, middle);
  const COLORREF inner = GetPixel(back, at(1, dpi), middle);
  EXPECT_LT(red(outer) + green(outer) + blue(outer), red(inner) + green(inner) + blue(inner));
  EXPECT_GT(red(inner), 150) << "the light outline lies a scaled pixel in";

  // The close glyph is drawn over the button's whole scaled box: its white cross is as wide as
  // in the glyph picture times the scale.
  const RECT bounds = captionButtonBounds(record, 2);
  const RECT box{bounds.left, bounds.top, bounds.left + bounds.right, bounds.top + bounds.bottom};
  const GdipBitmap* glyph = decodedPicture(SkinPicture::CloseGlyph);
  ASSERT_NE(glyph, nullptr);
  Span glyphSpan;
  for (int y = 0; y < static_cast<int>(glyph->height()); ++y) {
    for (int x = 0; x < static_cast<int>(glyph->width()); ++x) {
      const ARGB p = glyph->getPixel(x, y);
      if ((p >> 24) < 150 || std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) <= 200)
        continue;
      glyphSpan.left = std::min(glyphSpan.left, x);
      glyphSpan.right = std::max(glyphSpan.right, x);
    }
  }
  ASSERT_GT(glyphSpan.width(), 0);
  const Span drawn = whiteSpan(back, record.captionBuffer.dc(), box);
  EXPECT_LE(std::abs(drawn.width() - at(glyphSpan.width(), dpi)), 2)
      << drawn.width() << " pixels wide for " << glyphSpan.width() << " in the glyph";
  // Its middle stays in the button's middle.
  EXPECT_LE(std::abs((drawn.left + drawn.right) / 2 -
                     (box.left + at((glyphSpan.left + glyphSpan.right) / 2, dpi))),
            2);
}

TEST_F(ScaledWindowTest, AMoveToAnotherScaleLaysTheWindowOutAgainAndLeavesNothingBehind) {
  const int dpi = expectedDpi();
  const int other = dpi == 144 ? 96 : 144;
  repaint();
  const SkinAccounting baseline = SkinAccounting::now();
  const int keptPictures = picturesAtSizeKept();
  moveToDpi(other);
  expectLaidOutAt(window, other);
  EXPECT_EQ(skinDpi(), other);
  EXPECT_EQ(fontPixels(标签1), at(12, other));
  EXPECT_EQ(frame().captionHeight, at(25, other));
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(frame().renderedWidth, client.right) << "rendered again at the new size";
  moveToDpi(dpi);
  expectLaidOutAt(window, dpi);
  EXPECT_EQ(fontPixels(标签1), at(12, dpi));
  // The logo's player composes its frames on a thread of its own: a frame under way holds a GDI+
  // object for a moment.
  testsupport::waitUntil([&] { return SkinAccounting::now() == baseline; }, 3000);
  EXPECT_EQ(SkinAccounting::now(), baseline);
  // Only the pictures of the scale shown now are kept resized.
  EXPECT_EQ(picturesAtSizeKept(), keptPictures);
}

TEST_F(ScaledWindowTest, AMessageBoxsCaptionAndCloseButtonAreAtTheScale) {
  const int dpi = expectedDpi();
  int captionHeight = 0, closeWidth = 0;
  LRESULT closeHit = 0, captionHit = 0, clientHit = 0;
  SIZE textExtentOfBox{}, textRoom{};
  BoxScript script([&](HWND box) {
    SkinWindowRecord* record = box ? skinRecordAt(frameIndexOf(box)) : nullptr;
    if (!record || !record->backBuffer.dc()) return false;
    captionHeight = record->captionHeight;
    closeWidth = record->captionButtons.empty() ? 0 : record->captionButtons.front().width;
    RECT place{};
    GetWindowRect(box, &place);
    const auto at96 = [&](int x, int y) {
      return static_cast<LPARAM>(MAKELPARAM(place.left + x, place.top + y));
    };
    closeHit = SendMessageA(box, WM_NCHITTEST, 0, at96(record->stripX + at(12, dpi), at(10, dpi)));
    captionHit = SendMessageA(box, WM_NCHITTEST, 0, at96(at(40, dpi), at(20, dpi)));
    clientHit = SendMessageA(box, WM_NCHITTEST, 0, at96(at(40, dpi), at(40, dpi)));
    const HWND text = GetDlgItem(box, 0xFFFF);
    RECT room{};
    GetClientRect(text, &room);
    textRoom = {room.right, room.bottom};
    textExtentOfBox = textExtent(text, room.right);
    clickBoxButton(box, IDOK);
    return true;
  });
  skinnedMessageBox(window, "获取下载地址失败！", MB_OK, "提示信息");
  EXPECT_TRUE(script.done());
  EXPECT_EQ(captionHeight, at(25, dpi));
  EXPECT_EQ(closeWidth, at(38, dpi));
  EXPECT_EQ(closeHit, HTCLOSE);
  EXPECT_EQ(captionHit, HTCAPTION) << "the caption band is as high as the scale makes it";
  EXPECT_EQ(clientHit, HTCLIENT);
  EXPECT_LE(textExtentOfBox.cx, textRoom.cx);
  EXPECT_LE(textExtentOfBox.cy, textRoom.cy);
}

// Headers drawn by the skin: bands, trimmed text, the last band continued to the list's edge, and
// hover and pressed bands only for headers with buttons.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/list_skin.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

class HeaderSkinTest : public SkinnedGroupTest {
 protected:
  HWND addHeader(DWORD style, int y) {
    const HWND header = add(WC_HEADERA, style, 8, y, 300, 22);
    const struct {
      const char* text;
      int width;
    } items[] = {{"类型", 60}, {"MV标题", 100}, {"MV链接", 100}};
    for (int i = 0; i < 3; ++i) {
      HDITEMA item{};
      item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      item.pszText = const_cast<char*>(items[i].text);
      item.cxy = items[i].width;
      item.fmt = HDF_LEFT | HDF_STRING;
      SendMessageA(header, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    return header;
  }
};

RECT columnRect(HWND header, int column) {
  RECT rect{};
  SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&rect));
  return rect;
}

HeaderSkin& headerRecord(SkinWindowRecord& owner, HWND header) {
  return owner.headers[static_cast<std::size_t>(findRecord(owner.headers, header)) - 1];
}

LPARAM centreOf(const RECT& rect) {
  return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace

TEST_F(HeaderSkinTest, ColumnsAreBandsWithTheirText) {
  const HWND header = addHeader(HDS_BUTTONS, 16);
  skinGroup();
  const RECT first = columnRect(header, 0);
  EXPECT_GT(inkPixels(header, first), 15);
  // The band lies over the skin: every pixel of an empty stretch of it is changed.
  const RECT stretch{first.right - 12, first.top, first.right - 4, first.bottom};
  EXPECT_EQ(pixelsOffPattern(header, stretch, 8), 8 * (first.bottom - first.top));
}

TEST_F(HeaderSkinTest, LongTextEndsInAnEllipsisInsideItsColumn) {
  const HWND header = addHeader(HDS_BUTTONS, 16);
  HDITEMA item{};
  item.mask = HDI_TEXT;
  item.pszText = const_cast<char*>("一个非常非常长的 MV 标题一直写到列宽外面去");
  SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
  skinGroup();
  const RECT column = columnRect(header, 1);
  const int margin = static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0));
  const int end = column.right - margin;  // the text's layout ends here
  // No ink beyond the layout, up to the divider, and none of the next column's text is hidden.
  EXPECT_EQ(inkPixels(header, RECT{end, column.top, column.right - 1, column.bottom}), 0);
  // The text runs right up to its end, where the ellipsis stands.
  EXPECT_GT(inkPixels(header, RECT{end - 14, column.top, end, column.bottom}), 2);
  // One line only: nothing below the first line of text.
  EXPECT_EQ(inkPixels(header, RECT{column.left, column.top + 16, column.right, column.bottom}), 0);
}

TEST_F(HeaderSkinTest, TheLastBandReachesTheListsEdge) {
  const HWND list = add(WC_LISTVIEWA, LVS_REPORT, 8, 16, 400, 200, "", WS_EX_CLIENTEDGE);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>("类型");
  column.cx = 80;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  skinGroup();
  const HWND header = FindWindowExA(list, nullptr, WC_HEADERA, nullptr);
  ASSERT_NE(header, nullptr);
  const RECT only = columnRect(header, 0);
  RECT client{};
  GetClientRect(list, &client);
  ASSERT_LT(only.right, client.right - 40);
  // Right of the only column, up to the edge: band, not skin.
  const RECT beyond{only.right + 10, only.top + 1, client.right - 2, only.bottom - 1};
  const int area = (beyond.right - beyond.left) * (beyond.bottom - beyond.top);
  EXPECT_EQ(pixelsOffPattern(header, beyond, 8), area);
}

TEST_F(HeaderSkinTest, HoverAndPressedBandsOnlyWithButtons) {
  const HWND buttons = addHeader(HDS_BUTTONS, 16);
  const HWND plain = addHeader(0, 60);
  skinGroup();
  for (const HWND header : {buttons, plain}) {
    SCOPED_TRACE(header == buttons ? "buttons" : "plain");
    const bool lit = header == buttons;
    const RECT first = columnRect(header, 0), second = columnRect(header, 1);
    const POINT probe{first.left + 4, first.bottom - 3};
    const POINT probe2{second.left + 4, second.bottom - 3};
    const COLORREF resting = screenPixel(header, probe.x, probe.y);
    const COLORREF resting2 = screenPixel(header, probe2.x, probe2.y);

    SendMessageA(header, WM_MOUSEMOVE, 0, centreOf(first));
    EXPECT_EQ(screenPixel(header, probe.x, probe.y) != resting, lit);
    EXPECT_EQ(headerRecord(record(), header).paintedHotItem, 1);
    // Within the divider zone no column is hot: the band goes.
    SendMessageA(header, WM_MOUSEMOVE, 0, MAKELPARAM(first.right - 2, 5));
    EXPECT_EQ(headerRecord(record(), header).hotItem, 0);
    EXPECT_EQ(screenPixel(header, probe.x, probe.y), resting);

    SendMessageA(header, WM_MOUSEMOVE, 0, centreOf(second));
    const COLORREF hovered2 = screenPixel(header, probe2.x, probe2.y);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, centreOf(second));
    UpdateWindow(header);
    EXPECT_EQ(headerRecord(record(), header).pressedItem, 2);
    const COLORREF pressed2 = screenPixel(header, probe2.x, probe2.y);
    EXPECT_EQ(pressed2 != resting2 && pressed2 != hovered2, lit);
    SendMessageA(header, WM_LBUTTONUP, 0, centreOf(second));
    ReleaseCapture();
    UpdateWindow(header);
    EXPECT_EQ(headerRecord(record(), header).pressedItem, 0);
    SendMessageA(header, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(screenPixel(header, probe2.x, probe2.y), resting2);
  }
}

TEST_F(HeaderSkinTest, ColumnsUnderThePointerLeaveOutTheDividers) {
  const HWND header = addHeader(HDS_BUTTONS, 16);
  skinGroup();
  const RECT first = columnRect(header, 0), second = columnRect(header, 1);
  const struct {
    int x, column;
  } cases[] = {
      {first.left + 4, 0},  {first.left + 5, 1},  {first.right - 5, 1},  {first.right - 4, 0},
      {second.left + 4, 0}, {second.left + 5, 2}, {second.right - 5, 2}, {300 + 50, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(headerItemAt(header, c.x), c.column) << "x " << c.x;
}

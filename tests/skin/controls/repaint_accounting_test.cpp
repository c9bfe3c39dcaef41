// Painting takes back everything it made: after a thousand full repaints of a skinned window with
// controls of every kind the skin paints (and their hover and scroll painters now and then), the
// live GDI+ objects and the registered memory DCs are where they started.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/container_skin.h"
#include "skin/controls/control_dispatch.h"
#include "skin/controls/label_skin.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"

TEST(RepaintAccounting, AThousandRepaintsOfASkinnedWindowLeaveNothingBehind) {
  ensureSkinModule();
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  TestFrame frame(460, 400);
  const HWND group = frame.addChild("Button", BS_GROUPBOX, 8, 8, 440, 380, "分析结果");
  frame.addChild("Button", BS_PUSHBUTTON, 16, 24, 80, 28, "批量解析", group);
  frame.addChild("Button", BS_AUTOCHECKBOX, 110, 24, 80, 24, "全选", group);
  const HWND edit = frame.addChild("Edit", 0, 16, 60, 300, 24, "http://", group, WS_EX_CLIENTEDGE);
  const HWND list =
      frame.addChild(WC_LISTVIEWA, LVS_REPORT, 16, 100, 240, 120, "", group, WS_EX_CLIENTEDGE);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>("MV标题");
  column.cx = 300;  // wider than the list: both scroll bars
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 12; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>("超清");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  const HWND bar = frame.addChild(PROGRESS_CLASSA, 0, 16, 310, 400, 16, "", group);
  SendMessageA(bar, PBM_SETPOS, 40, 0);
  frame.addChild("Static", SS_LEFT, 16, 340, 200, 16, "下载信息", group);
  const HWND radio = frame.addChild("Button", BS_AUTORADIOBUTTON, 200, 24, 80, 24, "高清", group);
  const HWND label = frame.addChild("Static", SS_LEFT, 230, 340, 200, 16, "进度", group);
  const HWND tab = frame.addChild(WC_TABCONTROLA, 0, 320, 24, 120, 60, "", group);
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("页");
  SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  const HWND notes =
      frame.addChild("Edit", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 320, 100, 110, 60,
                     "第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行", group, WS_EX_CLIENTEDGE);
  frame.addChild(WC_TREEVIEWA, 0, 320, 190, 120, 50, "", group, WS_EX_CLIENTEDGE);
  const HWND trackBar = frame.addChild(TRACKBAR_CLASSA, 0, 320, 250, 100, 30, "", group);
  const HWND upDown = frame.addChild(UPDOWN_CLASSA, 0, 420, 250, 16, 30, "", group);
  skinContainer(group);
  skinContainer(tab, ContainerOptions{.backColour = 0x336699, .alpha = 80});
  skinLabel(label, LabelOptions{.textColour = 0xFFFFFF, .glowColour = 0, .alignment = 1});
  SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  // Active: every erase has the containers and labels drawn afresh, not copied.
  skinRecordAt(frame.index())->active = true;
  RedrawWindow(frame.window(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testsupport::pumpMessages();

  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 1000; ++i) {
    RedrawWindow(frame.window(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SetWindowTextA(label, i % 2 ? "进度 1%" : "进度 2%");
    // The painters that run outside a paint message: hover, leave, scroll covers.
    if (i % 10 == 0) {
      for (const HWND control : {edit, list, trackBar, upDown}) {
        SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        SendMessageA(control, WM_MOUSELEAVE, 0, 0);
      }
      SendMessageA(notes, WM_VSCROLL, i % 20 ? SB_LINEDOWN : SB_TOP, 0);
      SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, i % 20 ? -WHEEL_DELTA : WHEEL_DELTA), 0);
    }
  }
  testsupport::pumpMessages();
  EXPECT_EQ(SkinAccounting::now(), before);
}

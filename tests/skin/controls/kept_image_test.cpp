// Controls repainted from their kept images show exactly what a fresh draw shows, and every change
// of background, text or state reaches the screen.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "skin/controls/label_skin.h"
#include "skin/core/kept_paint.h"
#include "skinned_group.h"
#include "support/wait.h"

namespace {

// Repaints a group of skinned controls twice over and compares pixels, so that an image reused
// from the kept store can't differ from one drawn afresh. Each test fills `controls`, takes a
// first set of images, repaints, and expects the same set again. It then applies changes one after
// another: every change must alter the images, and a further repaint with the kept images
// forgotten must give the same result. `repaintAll()` has to run before each `images()` call,
// because `images()` only reads what is already drawn.
class KeptImageTest : public SkinnedGroupTest {
 protected:
  // Everything drawn again as on an active window's erase: containers, labels and lists marked.
  void repaintAll() {
    // The marks must be set before the redraw below, which paints before it returns. Headers get
    // no mark and are reached through RDW_ALLCHILDREN.
    for (ContainerSkin& container : record().containers) container.repaint = true;
    for (LabelSkin& label : record().labels) label.needsRepaint = true;
    for (ListSkin& list : record().lists) list.dirty = true;
    RedrawWindow(frame.window(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::pumpMessages();
  }
  // The controls' images in the composite and on the screen.
  std::vector<std::vector<COLORREF>> images() const {
    // Two entries per control, composite first, then screen, so four controls give eight images
    // and a difference in either place fails the comparison.
    std::vector<std::vector<COLORREF>> shown;
    for (HWND control : controls) {
      shown.push_back(compositeImage(control));
      shown.push_back(screenImage(control));
    }
    return shown;
  }
  std::vector<HWND> controls;
};

}  // namespace

TEST_F(KeptImageTest, ARepaintFromKeptImagesShowsWhatAFreshDrawShows) {
  const HWND label = add("Static", SS_LEFT, 20, 30, 200, 18, "正在解析");
  const HWND bar = add(PROGRESS_CLASSA, 0, 20, 60, 300, 16);
  const HWND list = add(WC_LISTVIEWA, LVS_REPORT, 20, 90, 300, 120, "", WS_EX_CLIENTEDGE);
  SendMessageA(bar, PBM_SETPOS, 40, 0);
  skinGroup();
  ASSERT_TRUE(skinLabel(label, LabelOptions{.textColour = 0xFFFFFF, .glowColour = 0x000000}));
  controls = {group, label, bar, list};

  repaintAll();
  const auto fresh = images();
  // Without a kept image the next comparison would pass by drawing twice and prove nothing about
  // reuse.
  ASSERT_NE(keptImageOf(label, kKeptLabel), nullptr);
  repaintAll();
  EXPECT_EQ(images(), fresh) << "the second repaint took the kept images";

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes add up, as none is undone: the bar step from 40 to 80 is drawn over the new
  // background with the new texts in place.
  const Change changes[] = {
      {"a new background",
       [&] {
         // Written straight into the back buffer, so no control is told of it; only the following
         // `repaintAll()` brings it to the screen.
         const HBRUSH brush = CreateSolidBrush(0x336699);
         const RECT all{0, 0, 440, 360};
         FillRect(record().backBuffer.dc(), &all, brush);
         DeleteObject(brush);
       }},
      {"a new label text", [&] { SetWindowTextA(label, "链接已全部解析完毕"); }},
      {"a new caption", [&] { SetWindowTextA(group, "结果"); }},
      {"a bar step", [&] { SendMessageA(bar, PBM_SETPOS, 80, 0); }},
  };
  auto previous = fresh;
  for (const Change& change : changes) {
    change.apply();
    repaintAll();
    const auto shown = images();
    // Compared with the step before, not with `fresh`, since earlier changes would already make
    // that differ.
    EXPECT_NE(shown, previous) << change.name << " reached the screen";
    // Nothing kept: everything drawn afresh.
    for (HWND control : controls) forgetKeptImages(control);
    repaintAll();
    EXPECT_EQ(images(), shown) << change.name;
    previous = shown;
  }
}

TEST_F(KeptImageTest, AHeaderRepaintedFromItsKeptColumnsShowsWhatAFreshDrawShows) {
  const HWND list = add(WC_LISTVIEWA, LVS_REPORT, 20, 40, 320, 160, "", WS_EX_CLIENTEDGE);
  for (const auto& [title, width] : {std::pair{"MV标题", 150}, std::pair{"状态", 80}}) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(title);
    column.cx = width;
    // Index 9 is past the end, so each column is appended: the first title becomes column 0, the
    // second column 1.
    SendMessageA(list, LVM_INSERTCOLUMNA, 9, reinterpret_cast<LPARAM>(&column));
  }
  skinGroup();
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  // The header is a window of its own inside the list, so its images are compared and forgotten
  // separately.
  controls = {list, header};

  repaintAll();
  const auto fresh = images();
  ASSERT_NE(keptImageOf(header, kKeptHeaderColumn + 2), nullptr);
  repaintAll();
  EXPECT_EQ(images(), fresh) << "the second repaint took the kept columns";

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a new column title",
       [&] {
         HDITEMA item{};
         item.mask = HDI_TEXT;
         item.pszText = const_cast<char*>("下载状态");
         SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
       }},
      {"a narrower first column", [&] { SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 110); }},
      {"a new background",
       [&] {
         const HBRUSH brush = CreateSolidBrush(0x336699);
         const RECT all{0, 0, 440, 360};
         FillRect(record().backBuffer.dc(), &all, brush);
         DeleteObject(brush);
       }},
  };
  auto previous = fresh;
  for (const Change& change : changes) {
    change.apply();
    repaintAll();
    const auto shown = images();
    EXPECT_NE(shown, previous) << change.name << " reached the screen";
    // Forgetting comes after `shown` is taken, so that `shown` still holds whatever the kept
    // columns produced.
    for (HWND control : controls) forgetKeptImages(control);
    repaintAll();
    EXPECT_EQ(images(), shown) << change.name;
    previous = shown;
  }
}

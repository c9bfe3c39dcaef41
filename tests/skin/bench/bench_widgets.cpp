// The skin widgets: the page bar's full paint and one hover step, the tab panel's full paint, one
// frame of the logo's player, and the main window at rest with the logo playing (process CPU over
// ten seconds), with the start-up to the first full paint beside the plain window's.
#include <windows.h>

#include <cstdio>

#include "app/controls.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/panel_record.h"
#include "support/cpu_time.h"
#include "support/wait.h"

namespace {

// A message loop that sleeps until a message comes, for the given time.
void idleLoop(int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    testsupport::pumpMessages();
  }
}

// Percent of one core the process uses while the message loop idles for the given time.
double idlePercent(int milliseconds) {
  const double cpuBefore = testsupport::processCpuMs();
  const double wallBefore = nowMs();
  idleLoop(milliseconds);
  return 100.0 * (testsupport::processCpuMs() - cpuBefore) / (nowMs() - wallBefore);
}

void paintEverything(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool benchBarAndPanel() {
  const HWND window = createPlainMainControlsWindow();
  if (!window) return false;
  registerPatternedWindow(window);
  const SkinAccounting before = SkinAccounting::now();
  double barMs = 0, hoverMs = 0, panelMs = 0;
  {
    ButtonBar bar;
    bar.attach(图片框1, 85, 70, BarOptions{.exclusive = true});
    bar.addButton(BarButtonOptions{
        .image = skinPicture(SkinPicture::PageSingleIcon), .caption = "单曲解析", .checked = true});
    bar.addButton(
        BarButtonOptions{.image = skinPicture(SkinPicture::PageBatchIcon), .caption = "批量解析"});
    bar.addButton(
        BarButtonOptions{.image = skinPicture(SkinPicture::PageAboutIcon), .caption = "关于"});
    bar.setTextStyle(
        BarTextStyle{.captionColour = 0xFFFFFF, .outlineColour = 0x0080FF, .outlined = true});
    barMs = medianMs(30, [&] {
      bar.redraw();
      UpdateWindow(图片框1);
    });
    int step = 0;
    hoverMs = medianMs(40, [&] {
      repaintBarButton(*barRecordOf(图片框1), 2,
                       ButtonLook{.hover = true, .alpha = 20 * (1 + step++ % 8)});
    });
    SkinPanel panel;
    panel.attach(选择夹1, PanelOptions{.border = true, .pictureMode = kPictureStretched});
    panel.setWash(
        PanelWash{.style = 5, .colour1 = 0xFFFFFF, .alpha1 = 50, .colour2 = 0xFFFFFF, .alpha2 = 0});
    panelMs = medianMs(30, [&] {
      panel.redraw();
      UpdateWindow(选择夹1);
    });
  }
  // The widgets keep their back buffers until their hosts go.
  DestroyWindow(图片框1);
  DestroyWindow(选择夹1);
  const bool balanced = reportAccounting("page bar and tab panel", before);
  unskinFrame(window);
  destroyMainControlsWindow(window);
  printFigure("page bar, full paint (3 buttons)", barMs);
  printFigure("page bar, one hover step of one button", hoverMs);
  printFigure("tab panel, full paint (440 x 392, border, wash)", panelMs);
  return balanced;
}

bool benchMainWindowAtRest() {
  // The plain window: its controls only, shown and fully painted.
  double start = nowMs();
  const HWND plain = createPlainMainControlsWindow();
  if (!plain) return false;
  paintEverything(plain);
  const double plainStartMs = nowMs() - start;
  destroyMainControlsWindow(plain);

  initGlobals();
  const SkinAccounting before = SkinAccounting::now();
  start = nowMs();
  const HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) return false;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  paintEverything(window);
  const double skinnedStartMs = nowMs() - start;
  printFigure("start-up to the first full paint, plain window", plainStartMs);
  printFigure("start-up to the first full paint, skinned main window", skinnedStartMs);

  PanelRecord* logo = panelRecordOf(画板1);
  const auto framesShown = [logo] {
    return logo && !logo->animations.empty() && logo->animations[0].player
               ? logo->animations[0].player->framesShown()
               : 0;
  };
  idleLoop(1000);
  const int framesBefore = framesShown();
  const double playing = idlePercent(10000);
  const int frames = framesShown() - framesBefore;
  std::printf("paint: %-58s %8.2f %%\n", "main window at rest, logo playing: CPU of one core",
              playing);
  std::printf("paint: %-58s %8d\n", "logo frames shown in those 10 s", frames);
  if (frames > 0) printFigure("process CPU per logo frame (all threads)", playing * 100 / frames);
  logoPanel.stopAnimation();
  std::printf("paint: %-58s %8.2f %%\n", "main window at rest, logo stopped: CPU of one core",
              idlePercent(5000));
  DestroyWindow(window);
  testsupport::pumpMessages();
  releaseGlobals();
  return reportAccounting("main window at rest", before);
}

}  // namespace

bool benchWidgets() {
  const bool barAndPanel = benchBarAndPanel();
  return benchMainWindowAtRest() && barAndPanel;
}

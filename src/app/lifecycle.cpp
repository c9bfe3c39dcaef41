#include "app/lifecycle.h"

#include <windows.h>
#include <commctrl.h>

#include "app/batch_parse.h"
#include "app/controls.h"
#include "app/done_notice.h"
#include "app/drop_target.h"
#include "app/events.h"
#include "app/main_window_skin.h"
#include "app/quality_selection.h"
#include "app/queue_control.h"
#include "app/single_parse.h"
#include "app/taskbar_progress.h"
#include "app/download_queue.h"
#include "app/download_record.h"
#include "skin/core/skin_state.h"
#include "skin/widgets/animation_player.h"
#include "workers/worker_pool.h"

namespace {

void doNothing() {}

}  // namespace

bool runModuleInitialisers() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_PROGRESS_CLASS | ICC_BAR_CLASSES |
                                                     ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&controls)) return false;
  // Last: GDI+, the program icon and the skin's defaults, before any window exists.
  skinModuleStart();
  return true;
}

void endModules() {
  if (runningAnimationThreads() == 0) stopGdiplus(0, false);
}

void bindMainWindowEvents() {
  // The batch list's double-click does nothing; a right click on either list's rows opens the
  // row's menu (app/row_menu.h, from the main window's notifications).
  bindControlEvent(超级列表框1, NM_DBLCLK, doNothing);
  bindControlEvent(按钮2, BN_CLICKED, onSingleParseClicked);
  bindControlEvent(超级列表框2, NM_DBLCLK, onSingleResultDoubleClicked);
  bindControlEvent(按钮3, BN_CLICKED, onBatchDownloadClicked);
  bindControlEvent(按钮1, BN_CLICKED, onBatchParseClicked);
  bindControlEvent(按钮4, BN_CLICKED, onPauseClicked);
  bindControlEvent(按钮5, BN_CLICKED, onStopClicked);
  bindControlEvent(选择框1, BN_CLICKED, onSelectAllClicked);
  bindControlEvent(选择框2, BN_CLICKED, onOnlySuperQualityClicked);
  bindControlEvent(选择框3, BN_CLICKED, onOnlyHighQualityClicked);
  bindControlEvent(选择框4, BN_CLICKED, onOnlyNormalQualityClicked);
}

void onMainWindowCreated() {
  // In this order: the window's skin, the worker pools, the download record, then the restore of
  // pending downloads.
  applyMainWindowSkin();
  initWorkerPools(1);
  loadDownloadRecord();
  restorePendingDownloads();
  // A window that cannot take drops still takes addresses typed, pasted or handed over.
  PostMessageA(MainWindow, kAcceptDropsMessage, 0, 0);
}

void onMainWindowDestroying() {
  // No batch thread touches a control once this has returned (workers/worker_pool.h).
  stopWorkerPools();
  stopAcceptingDroppedAddresses(MainWindow);
  removeDoneNotice();
  releaseTaskbar();
}

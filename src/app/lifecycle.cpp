#include "app/lifecycle.h"

#include <windows.h>
#include <commctrl.h>

#include "app/controls.h"
#include "app/batch_parse.h"
#include "app/events.h"
#include "app/quality_selection.h"
#include "app/single_parse.h"
#include "download/download_queue.h"
#include "workers/worker_pool.h"

namespace {

void doNothing() {}

}  // namespace

bool runModuleInitialisers() {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                                    ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  return InitCommonControlsEx(&controls) != FALSE;
}

void bindMainWindowEvents() {
  // The batch list's double-click and the single list's right-button press do nothing.
  bindControlEvent(超级列表框1, NM_DBLCLK, doNothing);
  bindControlEvent(超级列表框2, NM_RCLICK, doNothing);
  bindControlEvent(按钮2, BN_CLICKED, onSingleParseClicked);
  bindControlEvent(超级列表框2, NM_DBLCLK, onSingleResultDoubleClicked);
  bindControlEvent(按钮3, BN_CLICKED, onBatchDownloadClicked);
  bindControlEvent(按钮1, BN_CLICKED, onBatchParseClicked);
  bindControlEvent(选择框1, BN_CLICKED, onSelectAllClicked);
  bindControlEvent(选择框2, BN_CLICKED, onOnlySuperQualityClicked);
  bindControlEvent(选择框3, BN_CLICKED, onOnlyHighQualityClicked);
  bindControlEvent(选择框4, BN_CLICKED, onOnlyNormalQualityClicked);
}

void onMainWindowCreated() {
  // The set-up steps run here in a fixed order as their modules arrive: the window's skin, the
  // worker pools, then the restore of pending downloads.
  initWorkerPools(1);
  restorePendingDownloads();
}

void onMainWindowDestroying() {
  // No batch thread touches a control once this has returned (workers/worker_pool.h).
  stopWorkerPools();
}

// A skinned message box's own painting, measured while the box is open: a full render of its
// back buffer (theme, wash, band, border, icon, glowing title, close button), a paint without a
// pending render (one copy), a repaint of the box with its statics and buttons, and one hover
// paint of its close button.
#include <windows.h>

#include "bench_common.h"
#include "bench_sections.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/frame/message_box_hook.h"
#include "skin/frame/message_box_paint.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/box_script.h"

bool benchMessageBoxPaint() {
  // A main window destroyed by an earlier section posted its quit message: a box's modal loop
  // would take it and end at once.
  MSG quit;
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kImageStretched});
  // The first box of the process loads what the system keeps for boxes; not the skin's.
  {
    BoxScript script([](HWND box) {
      if (!box) return false;
      EndDialog(box, IDOK);
      return true;
    });
    skinnedMessageBox(nullptr, "预热", MB_OK, "提示信息");
  }
  const SkinAccounting before = SkinAccounting::now();
  double renderMs = 0, copyMs = 0, repaintMs = 0, hoverMs = 0;
  bool measured = false;
  {
    BoxScript script([&](HWND box) {
      const int index = frameIndexOf(box);
      if (!index) return false;
      renderMs = medianMs(20, [index] { renderMessageBox(index); });
      copyMs = medianMs(40, [box] { paintMessageBox(box); });
      repaintMs = medianMs(20, [box] {
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      });
      int step = 0;
      hoverMs = medianMs(40, [index, &step] { paintMessageBoxCloseButton(index, ++step % 2); });
      measured = true;
      EndDialog(box, IDOK);
      return true;
    });
    skinnedMessageBox(nullptr, "下载完毕!\n\n以下任务未能完成：\n高清 某个MV",
                      MB_OKCANCEL | MB_ICONINFORMATION, "信息：");
  }
  const bool balanced = reportAccounting("message box opened, painted and closed", before);
  if (!measured) return false;
  printFigure("message box render (back buffer, caption, composite)", renderMs);
  printFigure("message box paint without a pending render (one copy)", copyMs);
  printFigure("message box repaint with its statics and buttons", repaintMs);
  printFigure("message box close button hover paint", hoverMs);
  return balanced;
}

// Paint benchmark (not a test): the skin's painting, section by section, with the accounting of
// live GDI+ objects and memory DCs checked around each section. Exits 2 when one did not come
// back to its baseline.
#include "app/lifecycle.h"
#include "bench_sections.h"
#include "skin/support/skin_test_support.h"

int main() {
  ensureSkinModule();
  if (!runModuleInitialisers()) return 1;
  bool balanced = true;
  for (auto section :
       {benchFullWindowRepaint, benchFrameRender, benchWidgets, benchLabelsButtonsAndGroupBoxes,
        benchBatchListRepaint, benchMessageBoxPaint, benchComboAndToolbarPaint, benchPropertyReads})
    balanced = section() && balanced;
  return balanced ? 0 : 2;
}

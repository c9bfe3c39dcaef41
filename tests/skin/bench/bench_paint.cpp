// Paint benchmark (not a test): the skin's painting, section by section, with the accounting of
// live GDI+ objects and memory DCs checked around each section. Exits 2 when one did not come
// back to its baseline.
#include <cstring>

#include "app/lifecycle.h"
#include "bench_sections.h"
#include "skin/support/skin_test_support.h"

int main(int argc, char** argv) {
  ensureSkinModule();
  if (!runModuleInitialisers()) return 1;
  // "outside" runs only the sections of the main window as the system sees it.
  if (argc > 1 && std::strcmp(argv[1], "outside") == 0)
    return benchSystemCalls() && benchAsTheSystemAsks() ? 0 : 2;
  bool balanced = true;
  for (auto section :
       {benchFullWindowRepaint, benchFrameRender, benchWidgets, benchLabelsButtonsAndGroupBoxes,
        benchBatchListRepaint, benchMessageBoxPaint, benchComboAndToolbarPaint, benchPropertyReads,
        benchSystemCalls, benchAsTheSystemAsks})
    balanced = section() && balanced;
  return balanced ? 0 : 2;
}

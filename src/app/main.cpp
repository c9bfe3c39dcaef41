// Program entry: globals, exit processing, module initialisers, the main window and its message
// loop.
#include <windows.h>

#include <cstdlib>

#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  initGlobals();
  // Run in the reverse order: the globals are released first, then the modules end.
  std::atexit(endModules);
  std::atexit(releaseGlobals);
  if (!runModuleInitialisers()) return 1;

  const HWND window = createMainWindow(instance);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

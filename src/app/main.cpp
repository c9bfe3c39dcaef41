// Program entry: one window per program folder, globals, exit processing, module initialisers, the
// main window and its message loop.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/main_window.h"
#include "app/outside_addresses.h"
#include "app/single_instance.h"

namespace {

// How long a later start waits for the window of a start that holds the folder.
constexpr DWORD kHandOverTimeoutMs = 10000;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Read in UTF-16: an address or a folder may hold characters the ANSI code page lacks.
  const std::wstring commandLine = GetCommandLineW();
  ProgramInstance folderInstance;
  switch (claimOrHandOver(folderInstance, instanceBlockName(programFolderOfThisProcess()),
                          commandLine, kHandOverTimeoutMs)) {
    case StartRole::first:
      break;
    case StartRole::handedOver:
      return 0;
    case StartRole::gaveUp:
      return 1;
  }

  initGlobals();
  // Run in the reverse order: the globals are released first, then the modules end.
  std::atexit(endModules);
  std::atexit(releaseGlobals);
  if (!runModuleInitialisers()) return 1;

  const HWND window = createMainWindow(instance);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  folderInstance.publish(window);
  queueOutsideAddress(window, addressFromCommandLine(commandLine));

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  folderInstance.publish(nullptr);
  return static_cast<int>(message.wParam);
}

// Finding the own process's window, and message boxes owned by it.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "text/types.h"

struct WindowInfo {
  HWND handle = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  Text title;      // at most 256 bytes
  Text className;  // at most 50 bytes
};

// Scratch list of findProcessWindow: filled by the enumeration, emptied when it is taken over.
extern std::vector<WindowInfo> windowList;

// The first visible top-level window of the process, or null.
[[nodiscard]] HWND findProcessWindow(DWORD processId);

// How the boxes below are shown: a function taking the owner, text, flags and caption and giving
// the box's result minus one. The program sets its skinned box at start; until then, and in a
// program without a skin, it is the system's own box. Any thread may show a box.
using MessageBoxShow = int (*)(HWND owner, std::string_view text, UINT flags,
                               std::string_view caption);
void setMessageBoxShow(MessageBoxShow show);

// Shows a standard message box (see setMessageBoxShow) and returns its result minus one.
// The owner defaults to the first visible top-level window of the own process.
int ownedMessageBox(std::string_view text, UINT flags = MB_ICONINFORMATION,
                    std::string_view caption = "友情提醒",
                    std::optional<HWND> owner = std::nullopt);

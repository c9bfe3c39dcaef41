// Containers: group boxes, tab controls, toolbars with children and widget hosts. Their children
// are skinned with them and they answer their children's drawing requests.
#pragma once

#include <windows.h>

struct ContainerOptions {
  bool draw = true;
  COLORREF backColour = 0;  // fill laid over the skin inside the container
  BYTE alpha = 255;
  int extra = 0;  // 1: a plain rounded frame for containers of other kinds
};

// The two halves of a container's set-up (skinContainer runs them around skinning its children).
// beginContainer registers the container under the skinned window and answers its index: 0 when
// the window is not registered or the container is already. finishContainer subclasses it.
[[nodiscard]] int beginContainer(int windowIndex, HWND container, const ContainerOptions& options);
void finishContainer(int windowIndex, int index);

// Every container of the top-level window takes a fresh background and paints fully next time;
// unless containersOnly, so do its toolbars, labels and list-type controls.
void markWindowForRepaint(HWND topLevel, bool containersOnly = false);

// Keeps the windows docked into a container filling it (on its WM_SIZE).
void layoutDockedWindows(int windowIndex, int containerIndex);

LRESULT CALLBACK containerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

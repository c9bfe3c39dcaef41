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

// Registers the container under its top-level skinned window, skins its direct children and
// subclasses it. Nothing happens when the window has no skinned owner or is registered already.
void skinContainer(HWND container, const ContainerOptions& options = {});

// Every container of the top-level window takes a fresh background and paints fully next time;
// unless containersOnly, so do its toolbars, labels and list-type controls.
void markWindowForRepaint(HWND topLevel, bool containersOnly = false);

// Keeps the windows docked into a container filling it (on its WM_SIZE).
void layoutDockedWindows(int windowIndex, int containerIndex);

LRESULT CALLBACK containerSkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

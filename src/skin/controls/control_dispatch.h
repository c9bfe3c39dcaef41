// Finding, registering and subclassing the controls of a skinned window.
#pragma once

#include <windows.h>

// Skins the direct children of `parent`, kind by kind, under the skinned window `windowIndex`.
void skinChildControls(int windowIndex, HWND parent);

// Finding, registering and subclassing the controls of a skinned window. The set-ups that skin
// children (containers, toolbars holding windows) recurse through here.
#pragma once

#include <windows.h>

#include "skin/controls/container_skin.h"

// Skins the direct children of `parent`, kind by kind, under the skinned window `windowIndex`.
void skinChildControls(int windowIndex, HWND parent);

// Registers the container under its top-level skinned window, skins its direct children and
// subclasses it. Nothing happens when the window has no skinned owner or is registered already.
void skinContainer(HWND container, const ContainerOptions& options = {});

// The toolbars among the direct children of `parent`; one holding windows is also their container
// (not drawn).
void skinToolbars(int windowIndex, HWND parent);

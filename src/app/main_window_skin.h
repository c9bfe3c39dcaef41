// The skin of the main window: theme, options, frame, containers, labels, the page bar and the
// panels, set up once when the window has been created.
#pragma once

// Turns the plain main window into the skinned one. GUI thread, from the window-created handler.
void applyMainWindowSkin();

// The page bar's click routine: button n shows page n - 1 of the tab control.
void onBarButtonClicked(int index);

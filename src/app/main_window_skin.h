// The skin of the main window: theme, options, frame, containers, labels, the page bar and the
// panels, set up once when the window has been created.
#pragma once

// Starts preparing the theme for a main window of width × height (in pixels at the skin's DPI)
// while the window and its controls are made; its first render takes it in. GUI thread.
void prepareMainWindowTheme(int width, int height);

// Turns the plain main window into the skinned one. GUI thread, from the window-created handler.
void applyMainWindowSkin();

// After a move to a screen of another scale, once the controls are laid out again: the page bar's
// buttons and the logo's animation take their new sizes.
void scaleMainWindowSkin();

// The page bar's click routine: button n shows page n - 1 of the tab control.
void onBarButtonClicked(int index);

// The group boxes registered as skinned containers, then the labels skinned: the status lines
// and the about text. Nothing happens while the main window is not a skinned frame.
void skinMainWindowGroupsAndLabels();

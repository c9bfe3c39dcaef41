// Start-up and shut-down of the program: module initialisation, the window-created and
// window-destroying handlers, and the event bindings of the main window.
#pragma once

// Initialises the modules the window needs (common controls), in order. False on failure.
[[nodiscard]] bool runModuleInitialisers();

// Ends the modules that outlive the globals: GDI+, once nothing that draws with it is left (an
// animation thread that has not ended yet keeps it running; the process ends it with the rest).
// At exit, after the globals are released.
void endModules();

// Binds the main window's controls to their handlers.
void bindMainWindowEvents();

// Runs once on the GUI thread when the main window exists and before it is shown.
void onMainWindowCreated();
// Runs on the GUI thread when the main window is about to be destroyed.
void onMainWindowDestroying();

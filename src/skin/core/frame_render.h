// Rendering of a skinned frame: the back buffer, the caption snapshot and the composite copy the
// controls sample.
#pragma once

// After a theme change: renders the window again without copying it to the screen, invalidates
// it and has its controls take a fresh background.
void refreshAfterThemeChange(int windowIndex);

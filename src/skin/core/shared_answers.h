// What the skin's window procedures answer alike, whatever the kind of window.
#pragma once

#include <windows.h>

// What every skinned window does alike, before its own handling of the message: the container it
// sits in learns that a child is about to move (and takes a fresh background), and the colour
// answers and kept images of the window go with it.
void noteSharedSkinMessage(HWND window, UINT message);

// The erase of a window its painter covers whole: nothing is erased, text is drawn over what
// lies beneath, and the background is reported erased (1).
[[nodiscard]] LRESULT answerCoveredErase(WPARAM dc);
// The same for a control that answers its parent's colour question: its kept text colour is set
// on the DC and the colour before is the answer.
[[nodiscard]] LRESULT answerEraseWithTextColour(HWND window, WPARAM dc);

// For a window its painter covers whole: the shared notes, and an erase answered as covered.
// True when the message is answered, with `answer` set.
bool answerSharedSkinMessage(HWND window, UINT message, WPARAM wParam, LRESULT& answer);

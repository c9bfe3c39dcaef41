// An address copied elsewhere, offered as the main window comes to the front: one Ctrl+V saved,
// nothing started.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// What the page's address box is offered from the clipboard's text: the address when the box is
// empty and the text is one http(s) address of the page's kind (page 0 the single page's, page 1
// the batch page's; the about page has no box); else empty.
[[nodiscard]] std::wstring clipboardOffer(std::wstring_view clipboardText, int page, bool boxEmpty);

// On the window's activation (the WM_ACTIVATE parameter): puts the clipboard's address into the
// visible page's empty box, selected and focused. A clipboard content is offered once. True when
// it did so (the focus is then set).
bool offerClipboardAddress(HWND window, WPARAM activation);

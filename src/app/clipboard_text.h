// The clipboard's text, read and written as UTF-16, the clipboard open only while it is used.
#pragma once

#include <windows.h>

#include <string>

// The UTF-16 text of a global memory block (a clipboard or drag-and-drop format) up to its first
// null: a block may be larger than its text. Empty for no block.
[[nodiscard]] std::wstring wideTextOfBlock(HGLOBAL block);

// The clipboard's CF_UNICODETEXT up to its first null; empty when there is none or the clipboard
// cannot be opened.
[[nodiscard]] std::wstring clipboardText(HWND owner);
// Puts `text` on the clipboard in place of what was there; false when it could not.
bool putClipboardText(HWND owner, const std::wstring& text);

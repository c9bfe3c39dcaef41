// The clipboard's text, read and written as UTF-16, the clipboard open only while it is used.
#pragma once

#include <windows.h>

#include <string>

// The clipboard's CF_UNICODETEXT up to its first null; empty when there is none or the clipboard
// cannot be opened.
[[nodiscard]] std::wstring clipboardText(HWND owner);
// Puts `text` on the clipboard in place of what was there; false when it could not.
bool putClipboardText(HWND owner, const std::wstring& text);

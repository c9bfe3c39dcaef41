// Addresses that reach the window from outside it: the command line of the program's start or of
// a later start handed over, a drop and the clipboard. One rule for all of them: a playlist or
// fan-club address goes to the batch page, any other http(s) address to the single page, and both
// are parsed as the page's button does; anything else is only shown in the single page's box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

enum class AddressKind {
  notAddress,  // not an http or https address
  single,      // an MV's page (any address of neither batch kind)
  batch,       // holds "/playlist/" or "/fanclub/"
};

// Blanks, line breaks and a pair of enclosing quotes around the text removed.
[[nodiscard]] std::wstring trimmedAddress(std::wstring_view text);
// The kind of the trimmed text; an address with a blank inside is none.
[[nodiscard]] AddressKind addressKindOf(std::wstring_view text);
// The first argument after the program's own name (UTF-16, as the system parses command lines);
// empty when there is none.
[[nodiscard]] std::wstring addressFromCommandLine(std::wstring_view commandLine);

// The main window's message that takes the next queued address.
inline constexpr UINT kOutsideAddressMessage = WM_APP + 16;

// Queues the text for the window and posts it kOutsideAddressMessage: the parse it starts waits
// for the site, which must not happen inside a sender's SendMessage or a drop. Empty text is
// ignored.
void queueOutsideAddress(HWND window, std::wstring_view text);
// Handler of kOutsideAddressMessage: the page's box gets the oldest queued text, the page is shown
// and an address is parsed. An address for a page that is parsing another waits until it is done.
void takeQueuedOutsideAddress();
// Drops what is queued (the window is going).
void forgetOutsideAddresses();

// Restores the window if it is minimized and brings it to the front.
void bringMainWindowForward(HWND window);
// WM_COPYDATA handler: a later start's command line. True when it was one (the window then comes
// to the front and queues its address).
bool takeHandedOverCommandLine(HWND window, const COPYDATASTRUCT& data);

#include "app/outside_addresses.h"

#include <shellapi.h>

#include <deque>

#include "app/controls.h"
#include "app/events.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/single_parse.h"
#include "app/single_instance.h"
#include "text/encoding.h"
#include "text/unique_handle.h"

namespace {

// GUI thread only.
std::deque<std::wstring> queued;

// A handed-over command line longer than this is not one of ours.
constexpr DWORD kMaxCommandLineBytes = 64 * 1024;

// Addresses whose page is still parsing are tried again this often. The id is apart from the main
// window's own timers.
constexpr UINT_PTR kRetryTimer = 0x5171;
constexpr UINT kRetryMs = 250;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

void showPage(int page) {
  if (currentPage() != page) setCurrentPage(page);
  // The bar over the pages shows which one is up.
  if (!pageBar.isChecked(page + 1)) pageBar.setChecked(page + 1, true);
}

void takeOutsideAddress(std::wstring_view text) {
  const std::wstring address = trimmedAddress(text);
  if (address.empty() || !MainWindow) return;
  const AddressKind kind = addressKindOf(address);
  const bool batch = kind == AddressKind::batch;
  showPage(batch ? 1 : 0);
  SetWindowTextA(batch ? 编辑框2 : 编辑框1, wideToGbk(address).c_str());
  if (kind == AddressKind::notAddress) return;
  // As the button's click: a disabled button (a batch under way) takes none.
  const HWND button = batch ? 按钮1 : 按钮2;
  if (IsWindowEnabled(button)) dispatchControlEvent(button, BN_CLICKED);
}

bool pageIsParsing(AddressKind kind) {
  if (kind == AddressKind::batch) return batchProgress.underway;
  if (kind == AddressKind::single) return singleParseUnderway();
  return false;
}

void CALLBACK retryQueued(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  takeQueuedOutsideAddress();
}

}  // namespace

std::wstring trimmedAddress(std::wstring_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
    text = text.substr(1, text.size() - 2);
  return std::wstring(text);
}

AddressKind addressKindOf(std::wstring_view text) {
  const std::wstring address = trimmedAddress(text);
  const std::wstring_view view = address;
  std::size_t rest = 0;
  if (startsWithNoCase(view, L"http://")) {
    rest = 7;
  } else if (startsWithNoCase(view, L"https://")) {
    rest = 8;
  } else {
    return AddressKind::notAddress;
  }
  if (view.size() == rest || view.find_first_of(L" \t\r\n") != std::wstring_view::npos)
    return AddressKind::notAddress;
  if (view.find(L"/playlist/") != std::wstring_view::npos ||
      view.find(L"/fanclub/") != std::wstring_view::npos)
    return AddressKind::batch;
  return AddressKind::single;
}

std::wstring addressFromCommandLine(std::wstring_view commandLine) {
  // An empty line would make the parser name this process's own program file.
  if (commandLine.empty()) return {};
  const std::wstring line(commandLine);
  int count = 0;
  using ArgumentList = UniqueHandle<NullEmptyTraits<LPWSTR*, LocalFree>>;
  const ArgumentList arguments(CommandLineToArgvW(line.c_str(), &count));
  if (!arguments || count < 2) return {};
  return trimmedAddress(arguments.get()[1]);
}

void queueOutsideAddress(HWND window, std::wstring_view text) {
  const std::wstring address = trimmedAddress(text);
  if (address.empty() || !window) return;
  queued.push_back(address);
  if (!PostMessageW(window, kOutsideAddressMessage, 0, 0)) queued.pop_back();
}

void takeQueuedOutsideAddress() {
  // In arrival order, except that an address waits while its page parses another one (the
  // button would ignore it): it is tried again once that parse may have ended.
  for (std::size_t i = 0; i < queued.size(); ++i) {
    if (pageIsParsing(addressKindOf(queued[i]))) continue;
    const std::wstring address = std::move(queued[i]);
    queued.erase(queued.begin() + static_cast<std::ptrdiff_t>(i));
    // The parse processes messages: the queue may change under it, so one address per call.
    takeOutsideAddress(address);
    break;
  }
  if (!queued.empty() && MainWindow) SetTimer(MainWindow, kRetryTimer, kRetryMs, retryQueued);
}

void forgetOutsideAddresses() {
  queued.clear();
  if (MainWindow) KillTimer(MainWindow, kRetryTimer);
}

void bringMainWindowForward(HWND window) {
  if (!window) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

bool takeHandedOverCommandLine(HWND window, const COPYDATASTRUCT& data) {
  if (data.dwData != kCommandLineCopyTag || data.cbData % sizeof(wchar_t) != 0 ||
      data.cbData > kMaxCommandLineBytes || (data.cbData > 0 && !data.lpData))
    return false;
  const std::wstring_view commandLine(static_cast<const wchar_t*>(data.lpData),
                                      data.cbData / sizeof(wchar_t));
  bringMainWindowForward(window);
  queueOutsideAddress(window, addressFromCommandLine(commandLine));
  return true;
}

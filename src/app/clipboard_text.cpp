/*
 * Copies UTF-16 text between global memory blocks and the clipboard, which a scope object closes
 * again.
 */
#include "app/clipboard_text.h"

#include <cstring>

#include "text/unique_handle.h"

namespace {

using GlobalMemory = UniqueHandle<NullEmptyTraits<HGLOBAL, GlobalFree>>;

// Owns the clipboard while it is open: closed on every way out.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

}  // namespace

std::wstring wideTextOfBlock(HGLOBAL block) {
  const auto* text = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  if (!text) return {};
  // The block's size bounds the search, so a missing null cannot lead past it: 16 bytes give 8
  // units at most.
  const std::size_t units = GlobalSize(block) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < units && text[length]) ++length;
  std::wstring copy(text, length);
  GlobalUnlock(block);
  return copy;
}

std::wstring clipboardText(HWND owner) {
  const OpenedClipboard clipboard(owner);
  // The block belongs to the clipboard, so its text is copied before the destructor closes it.
  return clipboard ? wideTextOfBlock(GetClipboardData(CF_UNICODETEXT)) : std::wstring();
}

bool putClipboardText(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // SetClipboardData needs movable memory. Until it succeeds the block is owned here, and every
  // earlier return frees it.
  GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  void* target = GlobalLock(memory.get());
  if (!target) return false;
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory.get());
  // Opened only once the block is filled: a failed allocation leaves the old content in place.
  const OpenedClipboard clipboard(owner);
  if (!clipboard || !EmptyClipboard()) return false;
  // The clipboard owns the memory once it took it.
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
  (void)memory.release();
  return true;
}

#include "skin/frame/message_box_hook.h"

#include <vector>

#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_geometry.h"
#include "skin/core/window_props.h"
#include "skin/frame/message_box_setup.h"
#include "text/types.h"

namespace {

// One entry per skinnedMessageBox call under way on the skin's thread, innermost last: a box shown
// from inside another box's handler gets a hook of its own, and no call removes another's hook.
struct HookEntry {
  HHOOK hook = nullptr;  // null once removed
  HWND box = nullptr;    // the box this hook skinned
};

std::vector<HookEntry>& hookStack() {
  static std::vector<HookEntry> entries;
  return entries;
}

void unhook(HookEntry& entry) {
  if (!entry.hook) return;
  UnhookWindowsHookEx(entry.hook);
  entry.hook = nullptr;
}

// The innermost call's box is the one being activated for the first time.
void claimForInnermostCall(HWND box) {
  auto& entries = hookStack();
  if (!entries.empty() && !entries.back().box) entries.back().box = box;
}

}  // namespace

bool installMessageBoxHook() {
  const HHOOK hook = SetWindowsHookExA(WH_CBT, messageBoxHookProc, nullptr, GetCurrentThreadId());
  if (!hook) return false;
  hookStack().push_back({hook, nullptr});
  return true;
}

LRESULT CALLBACK messageBoxHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    if (hasClass(box, "#32770") && !readProp(box, prop::kPreviousProc)) {
      skinMessageBox(box);
      if (frameIndexOf(box)) claimForInnermostCall(box);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void removeMessageBoxHook(HWND box) {
  for (HookEntry& entry : hookStack()) {
    if (entry.box == box) unhook(entry);
  }
}

int installedMessageBoxHooks() {
  int count = 0;
  for (const HookEntry& entry : hookStack()) count += entry.hook != nullptr;
  return count;
}

int skinnedMessageBox(HWND owner, std::string_view text, UINT type, std::string_view caption) {
  const bool skinThread = skin.guiThreadId != 0 && GetCurrentThreadId() == skin.guiThreadId;
  const std::size_t depth = hookStack().size();
  const bool hooked = skinThread && installMessageBoxHook();
  const int result = MessageBoxExA(owner, Text(text).c_str(), Text(caption).c_str(), type, 0);
  if (hooked) {
    // A box that never got activated (or never opened) leaves its hook to the call.
    auto& entries = hookStack();
    for (std::size_t i = depth; i < entries.size(); ++i) unhook(entries[i]);
    entries.resize(depth);
  }
  return result - 1;
}

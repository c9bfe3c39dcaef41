#include "skin/core/window_props.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct MirroredProp {
  const char* name;  // one of the names in prop::, which live as long as the program
  LONG_PTR value;    // 0: the window does not have it
};

// The skin's properties of every window they were read or written on. A value is recorded only
// from the real property, or together with a change of it made here under the same lock, and
// every change goes through this file: so a recorded value is the real one, whichever threads
// read and write at once. A window's entries go when the skin procedure has passed on its
// WM_NCDESTROY; a sweep drops windows that went some other way.
class PropMirror {
 public:
  LONG_PTR read(HWND window, const char* name) {
    std::lock_guard lock(gate_);
    if (const MirroredProp* entry = find(window, name)) return entry->value;
    const auto value = reinterpret_cast<LONG_PTR>(GetPropA(window, name));
    // A window that is already gone has nothing worth keeping.
    if (IsWindow(window)) record(window, name, value);
    return value;
  }
  void write(HWND window, const char* name, LONG_PTR value) {
    std::lock_guard lock(gate_);
    if (!SetPropA(window, name, reinterpret_cast<HANDLE>(value)))
      value = reinterpret_cast<LONG_PTR>(GetPropA(window, name));  // what it holds after all
    record(window, name, value);
  }
  void remove(HWND window, const char* name) {
    std::lock_guard lock(gate_);
    RemovePropA(window, name);
    record(window, name, 0);
  }
  void forget(HWND window) {
    std::lock_guard lock(gate_);
    windows_.erase(window);
  }

 private:
  static constexpr std::size_t kSweepAbove = 512;

  MirroredProp* find(HWND window, const char* name) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return nullptr;
    for (MirroredProp& entry : found->second) {
      if (entry.name == name || std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
  }
  void record(HWND window, const char* name, LONG_PTR value) {
    if (MirroredProp* entry = find(window, name)) {
      entry->value = value;
      return;
    }
    if (windows_.size() >= kSweepAbove && !windows_.contains(window))
      std::erase_if(windows_, [](const auto& entry) { return !IsWindow(entry.first); });
    windows_[window].push_back({name, value});
  }

  std::mutex gate_;
  std::unordered_map<HWND, std::vector<MirroredProp>> windows_;
};

PropMirror& mirror() {
  static PropMirror instance;
  return instance;
}

}  // namespace

LONG_PTR readProp(HWND window, const char* name) {
  return window ? mirror().read(window, name) : 0;
}

void writeProp(HWND window, const char* name, LONG_PTR value) {
  if (window) mirror().write(window, name, value);
}

void removeProp(HWND window, const char* name) {
  if (window) mirror().remove(window, name);
}

WNDPROC subclassWindow(HWND window, WNDPROC procedure) {
  // The previous procedure can legitimately read as 0 only on failure; clear the error first.
  SetLastError(0);
  const LONG_PTR previous =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (!previous && GetLastError() != 0) return nullptr;
  return reinterpret_cast<WNDPROC>(previous);
}

bool subclassKeepingPrevious(HWND window, WNDPROC procedure, const char* name) {
  const LONG_PTR previous = GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (!previous) return false;
  writeProp(window, name, previous);
  if (subclassWindow(window, procedure)) return true;
  removeProp(window, name);
  return false;
}

WNDPROC restorePreviousProc(HWND window, const char* name) {
  const auto previous = readPropAs<WNDPROC>(window, name);
  if (previous) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  return previous;
}

LRESULT callPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         const char* name) {
  const auto previous = readPropAs<WNDPROC>(window, name);
  const LRESULT result = previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                                  : DefWindowProcA(window, message, wParam, lParam);
  // The last the skin sees of a window: the system drops its properties now.
  if (message == WM_NCDESTROY) mirror().forget(window);
  return result;
}

/*
 * Polls the process's top-level windows about every 30 ms, records each message box and posts the
 * button that answers it. The constructor starts the thread on watch, which hands the object to
 * visit through EnumWindows; the destructor stops and joins it. The mutex guards the lists and
 * answers that this thread shares with the test.
 */
#include "message_boxes.h"

#include <algorithm>

namespace {

constexpr DWORD kSkinGraceMs = 1000;

std::string textOf(HWND window) {
  char buffer[2048] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// thread_ is the last member declared, so the mutex, the lists and the stop flag exist before
// watch runs.
MessageBoxCloser::MessageBoxCloser() : thread_([this] { watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenMessageBox> MessageBoxCloser::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void MessageBoxCloser::answer(const std::string& text, int button) {
  std::lock_guard lock(mutex_);
  answers_[text] = button;
}

void MessageBoxCloser::watch() {
  while (!stop_) {
    {
      // A closed box's handle may come back for a later box.
      std::lock_guard lock(mutex_);
      std::erase_if(answered_, [](HWND window) { return !IsWindow(window); });
      std::erase_if(firstSeen_, [](const auto& entry) { return !IsWindow(entry.first); });
    }
    EnumWindows(visit, reinterpret_cast<LPARAM>(this));
    Sleep(30);
  }
}

BOOL CALLBACK MessageBoxCloser::visit(HWND window, LPARAM parameter) {
  auto* self = reinterpret_cast<MessageBoxCloser*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770") return TRUE;
  int button = IDOK;
  {
    std::lock_guard lock(self->mutex_);
    if (std::find(self->answered_.begin(), self->answered_.end(), window) != self->answered_.end())
      return TRUE;
    const bool skinned = GetPropA(window, "Hw_lbID") != nullptr;
    const DWORD now = GetTickCount();
    const DWORD since = self->firstSeen_.try_emplace(window, now).first->second;
    // Unsigned subtraction survives a wrap of the tick count: first seen at 0xFFFFFF00 and now
    // 0x100 gives 512 ms, still within the grace.
    if (!skinned && now - since < kSkinGraceMs) return TRUE;
    self->firstSeen_.erase(window);
    // Keeps a box that is slow to close from being recorded twice.
    self->answered_.push_back(window);
    // The text of a message box is its static control 0xFFFF.
    self->seen_.push_back({textOf(window), textOf(GetDlgItem(window, 0xFFFF)), skinned});
    const auto chosen = self->answers_.find(self->seen_.back().text);
    button = chosen == self->answers_.end() ? IDOK : chosen->second;
  }
  PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(button), 0);
  return TRUE;
}

// Move-only owners of the handles the system hands out. One template serves every kind; a traits
// struct says what the empty value is and how a handle is closed.
#pragma once

#include <windows.h>

#include <utility>

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  [[nodiscard]] Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::empty(); }

  // Gives the handle up without closing it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::empty()); }

  void reset(Handle handle = Traits::empty()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Traits::empty()) Traits::close(old);
  }

 private:
  Handle handle_ = Traits::empty();
};

// The traits of a kind whose empty value is null and whose handles `Close` frees.
template <typename H, auto Close>
struct NullEmptyTraits {
  using Handle = H;
  static Handle empty() noexcept { return nullptr; }
  static void close(Handle handle) noexcept { Close(handle); }
};

// Kernel objects closed with CloseHandle whose failure value is null (threads, events, timers).
using KernelHandle = UniqueHandle<NullEmptyTraits<HANDLE, CloseHandle>>;

// Files from CreateFile, whose failure value is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(Handle handle) noexcept { CloseHandle(handle); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

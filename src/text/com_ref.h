// Owner of one COM interface pointer: released once, when the owner goes or takes another.
#pragma once

#include <utility>

// Move-only holder that takes over a reference the caller already owns: it never calls AddRef, and
// calls Release on reset, move assignment or destruction.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(Interface* pointer) : pointer_(pointer) {}
  ~ComRef() { reset(); }
  ComRef(ComRef&& other) noexcept : pointer_(other.release()) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  void reset(Interface* pointer = nullptr) {
    if (pointer_) pointer_->Release();
    pointer_ = pointer;
  }
  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // Gives up the pointer without calling Release; the caller now owes that call.
  Interface* release() { return std::exchange(pointer_, nullptr); }
  // For out-parameters: the old pointer is released first, since the callee overwrites it.
  Interface** put() {
    reset();
    return &pointer_;
  }

 private:
  Interface* pointer_ = nullptr;
};

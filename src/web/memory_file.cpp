// The shared in-memory file of the request exchange.
#include "web/memory_file.h"

#include <new>

bool MemoryFile::write(std::string_view bytes, unsigned long long answeredAtMs) noexcept {
  try {
    std::string copy(bytes);  // built outside the lock; the swap cannot fail
    std::lock_guard<std::mutex> lock(mutex_);
    // `copy` now holds the old bytes; being declared before the lock, it is destroyed after it, so
    // they are freed with the mutex already released.
    bytes_.swap(copy);
    answeredAtMs_ = answeredAtMs;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string MemoryFile::read() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The copy is made while the lock is held, so a concurrent write cannot mix old and new bytes in
  // it.
  return bytes_;
}

void MemoryFile::abandon() noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  // Nothing resets the mark, and write still works after it.
  abandoned_ = true;
}

bool MemoryFile::abandoned() const noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  return abandoned_;
}

unsigned long long MemoryFile::answeredAt() const noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  return answeredAtMs_;
}

MemoryFileHandle createMemoryFile() noexcept {
  try {
    return std::make_shared<MemoryFile>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

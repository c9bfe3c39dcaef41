// The in-memory file through which a request block travels between the thread that asks for a
// request and the request thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// A growable in-memory file shared by reference counting: each side holds a MemoryFileHandle and
// the bytes live until the last handle is dropped. A request thread that ends after its caller
// has given up therefore writes into memory that only it still uses, never into freed memory or
// into anything the caller reads. A mutex orders the two sides' reads and writes; the "abandoned"
// mark tells a late writer that nobody will read its result.
class MemoryFile {
 public:
  // Replaces the whole content (written from the start, the file ends after it). False when the
  // memory cannot be had. `answeredAtMs` (a GetTickCount64 time, 0: none) says when the content
  // became a complete answer; it is kept with the content, so a reader never sees one without the
  // other.
  [[nodiscard]] bool write(std::string_view bytes, unsigned long long answeredAtMs = 0) noexcept;
  // The whole content, read from the start.
  [[nodiscard]] std::string read() const;

  void abandon() noexcept;
  [[nodiscard]] bool abandoned() const noexcept;
  // When the content written last became a complete answer; 0 when it is none.
  [[nodiscard]] unsigned long long answeredAt() const noexcept;

 private:
  mutable std::mutex mutex_;
  std::string bytes_;
  bool abandoned_ = false;
  unsigned long long answeredAtMs_ = 0;
};

using MemoryFileHandle = std::shared_ptr<MemoryFile>;

// A new, empty in-memory file; empty on failure.
[[nodiscard]] MemoryFileHandle createMemoryFile() noexcept;

// A stream over a movable global memory block: GDI+ decodes images from it and encodes into it.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstddef>
#include <string>
#include <string_view>

class MemoryStream {
 public:
  MemoryStream() = default;
  MemoryStream(MemoryStream&& other) noexcept;
  MemoryStream& operator=(MemoryStream&& other) noexcept;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  ~MemoryStream() { release(); }

  // Releases what the stream held, then makes a block of `size` bytes (the bytes' length when 0)
  // holding a copy of the bytes, and a stream over it. Null when either cannot be made.
  IStream* fillFromBytes(std::string_view bytes, std::size_t size = 0);
  void release();
  [[nodiscard]] std::size_t size() const;
  [[nodiscard]] IStream* stream() const { return stream_; }
  [[nodiscard]] HGLOBAL memoryHandle() const { return memory_; }
  // Takes over a stream made elsewhere (one reference) and the block behind it.
  void attach(IStream* stream);
  // A copy of the whole block.
  [[nodiscard]] std::string bytes() const;

 private:
  HGLOBAL memory_ = nullptr;
  IStream* stream_ = nullptr;
  bool ownsMemory_ = false;
};

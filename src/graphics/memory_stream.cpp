/*
 * Keeps a global memory block and the COM stream over it together, either built from bytes or
 * taken from an existing stream. `release` empties the object and runs before each refill, attach
 * and move assignment, so one pair is held at a time. `ownsMemory_` decides whether the block is
 * freed with it: true after `fillFromBytes`, false after `attach`.
 */
#include "graphics/memory_stream.h"

#include <cstring>
#include <utility>

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)),
      stream_(std::exchange(other.stream_, nullptr)),
      ownsMemory_(std::exchange(other.ownsMemory_, false)) {}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
  if (this != &other) {
    release();
    memory_ = std::exchange(other.memory_, nullptr);
    stream_ = std::exchange(other.stream_, nullptr);
    ownsMemory_ = std::exchange(other.ownsMemory_, false);
  }
  return *this;
}

IStream* MemoryStream::fillFromBytes(std::string_view bytes, std::size_t size) {
  release();
  // With 10 bytes, size 0 gives a block of 10, size 64 leaves zeros after the copy, and size 4
  // cuts the copy to 4.
  const std::size_t blockSize = size ? size : bytes.size();
  // A zero-sized block is allowed: an empty stream for GDI+ to encode into.
  memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
  if (!memory_) return nullptr;
  ownsMemory_ = true;
  if (!bytes.empty()) {
    void* data = GlobalLock(memory_);
    if (data) {
      std::memcpy(data, bytes.data(), bytes.size() < blockSize ? bytes.size() : blockSize);
      GlobalUnlock(memory_);
    }
  }
  // FALSE keeps the stream from freeing the block on its last release; `release` does that itself,
  // after letting the stream go.
  if (FAILED(CreateStreamOnHGlobal(memory_, FALSE, &stream_))) {
    stream_ = nullptr;
    release();
    return nullptr;
  }
  return stream_;
}

void MemoryStream::release() {
  if (stream_) stream_->Release();
  stream_ = nullptr;
  if (memory_ && ownsMemory_) GlobalFree(memory_);
  memory_ = nullptr;
  ownsMemory_ = false;
}

std::size_t MemoryStream::size() const {
  if (!stream_) return 0;
  STATSTG stat{};
  if (FAILED(stream_->Stat(&stat, STATFLAG_NONAME))) return 0;
  return static_cast<std::size_t>(stat.cbSize.QuadPart);
}

void MemoryStream::attach(IStream* stream) {
  release();
  stream_ = stream;
  HGLOBAL memory = nullptr;
  // A stream without a global block leaves `memory_` null, and `bytes` then returns nothing.
  if (stream_ && SUCCEEDED(GetHGlobalFromStream(stream_, &memory))) memory_ = memory;
  // The block belongs to whoever made the stream.
  ownsMemory_ = false;
}

std::string MemoryStream::bytes() const {
  if (!memory_) return {};
  // A stream grows its block in steps; only the bytes written count.
  const std::size_t length = stream_ ? size() : GlobalSize(memory_);
  std::string copy;
  const void* data = GlobalLock(memory_);
  if (data) {
    copy.assign(static_cast<const char*>(data), length);
    GlobalUnlock(memory_);
  }
  return copy;
}

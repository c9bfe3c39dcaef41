// Length-prefixed storage of the FetchRequest slots.
#include "web/fetch_request.h"

#include <cstdint>
#include <limits>
#include <new>

namespace {

// Lowest byte first, whatever the machine's own order: 258 is stored as 02 01 00 00.
void putLength(ByteSet& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Consumes the four bytes it decodes, so the caller's view then starts at what follows; with fewer
// than four left it fails and changes nothing.
bool takeLength(std::string_view& in, std::uint32_t& value) {
  if (in.size() < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(4);
  return true;
}

constexpr std::size_t maxLength = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::optional<ByteSet> encodeSlots(const std::vector<ByteSet>& slots) {
  try {
    if (slots.size() > maxLength) return std::nullopt;
    // Four bytes for the slot count, then four more per slot for its length: slots of 3 and 0
    // bytes take 4 + 7 + 4 = 15.
    std::size_t total = 4;
    for (const ByteSet& slot : slots) {
      if (slot.size() > maxLength) return std::nullopt;
      total += 4 + slot.size();
    }
    ByteSet out;
    out.reserve(total);
    putLength(out, static_cast<std::uint32_t>(slots.size()));
    for (const ByteSet& slot : slots) {
      putLength(out, static_cast<std::uint32_t>(slot.size()));
      out += slot;
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::vector<ByteSet>> decodeSlots(std::string_view stored) {
  try {
    std::uint32_t count;
    // Every slot takes at least its four length bytes, so 8 bytes left allow at most 2 slots. This
    // bounds the reserve below before a damaged count can ask for huge memory.
    if (!takeLength(stored, count) || count > stored.size() / 4) return std::nullopt;
    std::vector<ByteSet> slots;
    slots.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t length;
      if (!takeLength(stored, length) || length > stored.size()) return std::nullopt;
      slots.emplace_back(stored.substr(0, length));
      stored.remove_prefix(length);
    }
    return slots;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool writeFetchRequest(MemoryFile& file, const FetchRequest& request,
                       unsigned long long answeredAtMs) {
  try {
    // Encoded in full before the file is touched, so a failure here leaves the old content in
    // place.
    const auto stored = encodeSlots(std::vector<ByteSet>(request.begin(), request.end()));
    return stored && file.write(*stored, answeredAtMs);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::optional<std::vector<ByteSet>> readFetchRequest(const MemoryFile& file) {
  try {
    return decodeSlots(file.read());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

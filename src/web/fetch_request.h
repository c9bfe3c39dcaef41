// The FetchRequest block: seven byte-set slots exchanged between the timed request runner and its
// request thread, and their storage in an in-memory file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/types.h"
#include "web/memory_file.h"

// Slots by role. Some slots carry an input on the way in and a result on the way back.
namespace fetchSlot {
constexpr std::size_t url = 0;  // in: the URL           back: the response body
constexpr std::size_t body = 0;
constexpr std::size_t verb = 1;  // in: "GET" or "POST"   back: the collected cookie text
constexpr std::size_t collectedCookies = 1;
constexpr std::size_t proxy = 2;     // proxy address, empty for a direct connection
constexpr std::size_t headers = 3;   // extra request header lines, each ending in CR LF
constexpr std::size_t postBody = 4;  // request body for POST
constexpr std::size_t cookies = 5;   // in: cookie text to send  back: raw response headers
constexpr std::size_t responseHeaders = 5;
constexpr std::size_t redirect = 6;  // "真" follows redirects; emptied on failure
constexpr std::size_t count = 7;
}  // namespace fetchSlot

using FetchRequest = std::array<ByteSet, fetchSlot::count>;

// The value of the redirect slot that asks for redirects to be followed.
inline constexpr std::string_view followRedirectsWord = "真";
inline constexpr std::string_view keepRedirectsWord = "假";

// Storage form: a 32-bit little-endian slot count, then per slot a 32-bit little-endian length
// and the bytes. Decoding fails (nullopt) on any length that runs past the end.
[[nodiscard]] std::optional<ByteSet> encodeSlots(const std::vector<ByteSet>& slots);
[[nodiscard]] std::optional<std::vector<ByteSet>> decodeSlots(std::string_view stored);

// Writes the block into the file from its start; false when it cannot be stored. `answeredAtMs`
// as MemoryFile::write.
[[nodiscard]] bool writeFetchRequest(MemoryFile& file, const FetchRequest& request,
                                     unsigned long long answeredAtMs = 0);
// Reads the slots stored in the file, as many as were written; nullopt when they cannot be read.
[[nodiscard]] std::optional<std::vector<ByteSet>> readFetchRequest(const MemoryFile& file);

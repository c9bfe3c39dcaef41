// Media streams: FLV header, then 64-bit words of a splitmix64 sequence keyed by MV, kind and word
// index, so any range can be produced without producing what lies before it.
#include "site/media.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace demosite {
namespace {

// Computes media bytes on demand and builds and parses the URLs that lead to them. Each byte
// depends only on id, kind, version and its own offset, so a transfer resumed in the middle gets
// the same bytes as a full one and no state is shared between calls. Paths are written and parsed
// here in one format, with an optional expiry segment before the file name, so the writing and the
// parsing side have to change together.
constexpr char header[] = {'F',  'L',  'V',  0x01, 0x05, 0x00, 0x00,
                           0x00, 0x09, 0x00, 0x00, 0x00, 0x00};

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t streamKey(int id, LinkKind kind, int version) {
  // The cast through unsigned stops a negative id from sign-extending. The shift leaves the low
  // byte to the kind, so id 5 with kind 2 mixes 0x502.
  const std::uint64_t key = mix((static_cast<std::uint64_t>(static_cast<unsigned>(id)) << 8) |
                                static_cast<unsigned>(kind));
  return version == 0 ? key : mix(key ^ (0xA5A5ull * static_cast<unsigned>(version)));
}

}  // namespace

std::string_view flvHeader() { return std::string_view(header, sizeof header); }

unsigned long long mediaSize(const DemoMv& mv, LinkKind kind, unsigned long long sizeOverride) {
  unsigned long long size = sizeOverride;
  if (size == 0) {
    switch (kind) {
      case LinkKind::he:
        size = mv.size;
        break;
      case LinkKind::hd:
        // Dividing first keeps the result from exceeding mv.size, and rounds down: a size of 10
        // gives 6, not 7.
        size = mv.size / 4 * 3;
        break;
      default:
        size = mv.size / 2;
        break;
    }
  }
  // The minimum applies to an override too: 5 becomes 13.
  return std::max<unsigned long long>(size, sizeof header);
}

void fillMediaBytes(int id, LinkKind kind, unsigned long long offset, char* out, std::size_t length,
                    int version) {
  const std::uint64_t key = streamKey(id, kind, version);
  std::size_t done = 0;
  while (done < length) {
    const unsigned long long at = offset + done;
    if (at < sizeof header) {
      out[done++] = header[at];
      continue;
    }
    // Words are counted from the start of the stream, not from the end of the header, which keeps
    // them aligned for every offset. Offset 13 with length 10 takes 3 bytes of word 1 (shift 5),
    // then 7 bytes of word 2.
    const std::uint64_t word = mix(key ^ (at / 8));
    const unsigned shift = static_cast<unsigned>(at % 8);
    const std::size_t take = std::min<std::size_t>(8 - shift, length - done);
    // Shifting takes the low byte first, so the stream doesn't depend on the machine's byte order.
    for (std::size_t i = 0; i < take; ++i)
      out[done + i] = static_cast<char>(word >> (8 * (shift + i)));
    done += take;
  }
}

std::string mediaBytes(int id, LinkKind kind, unsigned long long offset, std::size_t length,
                       int version) {
  std::string bytes(length, '\0');
  fillMediaBytes(id, kind, offset, bytes.data(), length, version);
  return bytes;
}

std::string mediaEtag(int id, LinkKind kind, unsigned long long size, int version) {
  return "\"m" + std::to_string(id) + "-" + std::to_string(static_cast<int>(kind)) + "-" +
         std::to_string(size) + "-v" + std::to_string(version) + "\"";
}

std::string mediaLastModified(int version) {
  // 1 December 2026 was a Tuesday; each version is one day later.
  static constexpr const char* weekdays[] = {"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"};
  // Version 9 gives day 9, weekdays[2] and so "Thu", printed as day 10. Dates repeat after 28
  // versions, whereas the ETag keeps the full version number. The version must not be negative, or
  // the index would fall before the array.
  const int day = version % 28;
  return std::string(weekdays[day % 7]) + ", " + (day + 1 < 10 ? "0" : "") +
         std::to_string(day + 1) + " Dec 2026 08:00:00 GMT";
}

std::optional<unsigned long long> openRangeStart(std::string_view rangeHeader) {
  if (!rangeHeader.starts_with("bytes=") || !rangeHeader.ends_with("-")) return std::nullopt;
  // Passing both tests takes at least 7 characters, so the subtraction can't wrap. "bytes=-"
  // leaves an empty number, rejected below.
  const std::string_view number = rangeHeader.substr(6, rangeHeader.size() - 7);
  unsigned long long start = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), start);
  if (number.empty() || error != std::errc() || end != number.data() + number.size())
    return std::nullopt;
  return start;
}

std::string mediaPath(int id, LinkKind kind) {
  return "/m/" + std::to_string(id) + "/" + std::to_string(static_cast<int>(kind)) + ".flv";
}

// Sets id and kind only on success, but expiresAtTick is written before the file name is checked,
// so use it only after true.
bool parseMediaPath(std::string_view path, int& id, LinkKind& kind,
                    unsigned long long* expiresAtTick) {
  if (!path.starts_with("/m/")) return false;
  path.remove_prefix(3);
  const auto slash = path.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  int parsedId = 0;
  auto [end, error] = std::from_chars(path.data(), path.data() + slash, parsedId);
  if (error != std::errc() || end != path.data() + slash) return false;
  std::string_view file = path.substr(slash + 1);
  unsigned long long expiry = 0;
  if (file.starts_with("x")) {
    const auto next = file.find('/');
    if (next == std::string_view::npos || next == 1) return false;
    auto [tickEnd, tickError] = std::from_chars(file.data() + 1, file.data() + next, expiry);
    // An expiry of 0 is refused because 0 reports a path without one.
    if (tickError != std::errc() || tickEnd != file.data() + next || expiry == 0) return false;
    file.remove_prefix(next + 1);
  }
  if (expiresAtTick) *expiresAtTick = expiry;
  if (file.size() != 5 || file.substr(1) != ".flv" || file[0] < '1' || file[0] > '5') return false;
  id = parsedId;
  kind = static_cast<LinkKind>(file[0] - '0');
  return true;
}

std::string mediaLink(int id, LinkKind kind, std::string_view domain, unsigned short port) {
  return mediaLink(id, kind, domain, port, 0);
}

std::string mediaLink(int id, LinkKind kind, std::string_view domain, unsigned short port,
                      unsigned long long expiresAtTick) {
  std::string path = mediaPath(id, kind);
  if (expiresAtTick != 0) {
    // Inserting before the last slash turns "/m/12/3.flv" with tick 500 into "/m/12/x500/3.flv".
    const std::size_t file = path.rfind('/');
    path.insert(file, "/x" + std::to_string(expiresAtTick));
  }
  return "http://" + std::string(kindHostLabel(kind)) + "." + std::string(domain) + ":" +
         std::to_string(port) + path;
}

}  // namespace demosite

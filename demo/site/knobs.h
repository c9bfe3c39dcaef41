// The site's knobs: per-kind latency, a media bandwidth limit, a media size override and faults
// on demand. The same texts configure the program's options and the library's fields
// (parseFaultRule / parseLatency), so scripts and tests speak one language.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages.h"

namespace demosite {

// What a request asks for, by path.
enum class RequestKind { page, videoInfo, playlist, fanclub, media, other };
inline constexpr int requestKindCount = 6;
// "page", "videoinfo", "playlist", "fanclub", "media", "other".
std::string_view requestKindName(RequestKind kind);
std::optional<RequestKind> requestKindFromName(std::string_view name);

enum class FaultAction {
  refuse,       // the connection is closed right after the request arrives, before any byte is sent
  notFound,     // a 404 response
  serverError,  // a 500 response
  closeAfter,   // the full headers (with the full Content-Length), then `closeAfterBytes` body
                // bytes, then close
  hang,         // nothing is ever sent; the connection is held until the site stops
  // Hostile answers (site/hostile.h): the page as usual, then more than the tool should take.
  endless,  // no Content-Length; the page, then filler until the client goes or the site stops
  drip,     // the full headers, then the body one byte every `dripEveryMs`
  hostile,  // the page, then one line of `hostileBytes` of left markers without a right marker
  // The usual answer in chunks, without Content-Length: whole (`closeAfterBytes` 0), or cut in the
  // middle of a chunk after `closeAfterBytes` body bytes, with no last chunk.
  chunked,
  // Faults of a media transfer (ranges and retries):
  serviceUnavailable,  // a 503 response, with Retry-After when `retryAfterSeconds` is set
  // Media only: the connection is closed once the transfer reaches `cutFraction` of the file.
  cutAt,
};

// A fault for the requests that match: of one kind (or any kind) and of one MV (or any MV). The MV
// of a request is the id of an MV page, of a video-info request or of a media path.
struct FaultRule {
  std::optional<RequestKind> kind;  // empty: every kind
  int mvId = 0;                     // 0: every MV (and requests that name none)
  FaultAction action = FaultAction::refuse;
  unsigned long long closeAfterBytes = 0;
  int dripEveryMs = 0;                  // drip
  unsigned long long hostileBytes = 0;  // hostile
  int retryAfterSeconds = 0;            // serviceUnavailable: 0 means no Retry-After header
  double cutFraction = 0;  // cutAt: 0 to 1 of the whole file, wherever the answer starts
  int times = 0;           // 0: every matching request; otherwise only the first `times`
};

// Text form: TARGET=ACTION[xTIMES], TARGET = KIND | ID | KIND:ID | all, ACTION = refuse | 404 |
// 500 | hang | close-after-N | endless | drip-MS | hostile-BYTES | 503 | 503-retry-after-S |
// cut-at-F (F a fraction such as 0.4) | chunked | chunked-cut-N. Examples:
// "media=close-after-65536", "videoinfo:1003=500x2", "1005=hang", "all=refuse",
// "playlist=drip-3000", "media:1001=cut-at-0.4x1", "media=503x2". Empty result on a malformed text.
std::optional<FaultRule> parseFaultRule(std::string_view text);
std::string faultRuleText(const FaultRule& rule);

struct SiteKnobs {
  std::array<int, requestKindCount> latencyMs{};  // before the answer, per RequestKind
  unsigned long long mediaBytesPerSecond = 0;     // per media response; 0: unlimited
  unsigned long long mediaSizeOverride = 0;  // every media stream this size; 0: the catalogue's
  std::vector<FaultRule> faults;             // the first matching rule applies
  std::string mediaDomain =
      std::string(defaultMediaDomain);  // of the video links; must not hold "flv"
  // The media's version: another version is another file (other bytes, ETag and Last-Modified),
  // as when the site replaces a video between a transfer and its resume.
  int mediaVersion = 0;
  // A range is answered with at most this many bytes (a 206 whose Content-Range ends before the
  // file does), as servers that hand out big files in pieces do; 0: the whole rest.
  unsigned long long rangePieceBytes = 0;
  // If-Range is ignored: a range is answered from whatever version is served now.
  bool ignoreIfRange = false;
  // Every playlist lists two more MVs at its end (grownPlaylist), as when its owner added two.
  bool growPlaylists = false;
  // A video link lives this many seconds from the video-info answer that gave it (its expiry is in
  // its path, as signed addresses carry theirs); an expired link is refused with 403. 0: for ever.
  unsigned linkLifetimeSeconds = 0;
  // The media live behind TLS at this origin ("https://127.0.0.1:8443"): a media request that
  // came with another Host is sent there with a 301, as sites that moved to https do. Empty: none.
  std::string secureMediaOrigin;

  void setLatency(RequestKind kind, int ms) { latencyMs[static_cast<int>(kind)] = ms; }
  int latency(RequestKind kind) const { return latencyMs[static_cast<int>(kind)]; }
};

// Latency text: KIND=MS or all=MS, applied to `knobs`; false on a malformed text.
bool parseLatency(std::string_view text, SiteKnobs& knobs);

}  // namespace demosite

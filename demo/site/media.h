// The media the video links lead to: a deterministic byte stream per (MV, kind) that starts with
// an FLV file header and continues with a cheap pseudo-random pattern, so a client can check every
// byte it received against mediaBytes() without the site ever holding a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "site/catalogue.h"

namespace demosite {

// The 13 bytes every media stream starts with: "FLV", version 1, audio and video flags, header
// size 9, and the first (zero) previous-tag size.
std::string_view flvHeader();

// Size of the media of an MV's kind: the MV's size for "he", three quarters for "hd", half for
// the others, never below the FLV header. `sizeOverride` (when not 0) replaces every size.
unsigned long long mediaSize(const DemoMv& mv, LinkKind kind, unsigned long long sizeOverride = 0);

// Writes the bytes [offset, offset + length) of the stream of (id, kind) into `out`. Another
// `version` gives other bytes after the FLV header (the site replaced the video).
void fillMediaBytes(int id, LinkKind kind, unsigned long long offset, char* out, std::size_t length,
                    int version = 0);
// The same as a string (for tests; never ask for hundreds of MB at once).
std::string mediaBytes(int id, LinkKind kind, unsigned long long offset, std::size_t length,
                       int version = 0);

// Validators of a media stream, as its answers carry them: a strong ETag (quotes included) and a
// Last-Modified date; both change with the size and the version.
std::string mediaEtag(int id, LinkKind kind, unsigned long long size, int version);
std::string mediaLastModified(int version);
// The N of a "Range: bytes=N-" header; empty for any other form (which the site ignores).
std::optional<unsigned long long> openRangeStart(std::string_view rangeHeader);

// Site-relative path of a media stream: "/m/<id>/<kind number>.flv". The path holds "flv" only at
// its end, so the tool's cut at the first "flv" after the host prefix keeps the whole path.
std::string mediaPath(int id, LinkKind kind);
// Parses a media path, also one with an expiry ("/m/<id>/x<tick>/<kind number>.flv", the tick
// into `expiresAtTick` when given, else 0); false when `path` is not one.
bool parseMediaPath(std::string_view path, int& id, LinkKind& kind,
                    unsigned long long* expiresAtTick = nullptr);

// The link the tool downloads: "http://" + kind label + "." + domain + ":" + port + media path.
std::string mediaLink(int id, LinkKind kind, std::string_view domain, unsigned short port);
// The same link expiring at the tick `expiresAtTick` (GetTickCount64; 0: never), the tick in its
// path: "/m/ID/xTICK/KIND.flv".
std::string mediaLink(int id, LinkKind kind, std::string_view domain, unsigned short port,
                      unsigned long long expiresAtTick);

}  // namespace demosite

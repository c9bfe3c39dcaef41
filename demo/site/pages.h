// The texts the site serves: MV pages, playlist and fan-club pages, video-info responses, the
// index page, and the hosts-file lines that map the media host names to loopback. Pure functions
// of the catalogue; every page is UTF-8.
//
// Titles in pages: only '&' and '"' are escaped ("&amp;", "&quot;"), in attributes and in text
// alike, so the page stays well formed while '\' '/' ':' '*' '?' '<' '>' '|' reach the tool as
// they are. An MV with `referencedTitle` has its title written in character references instead:
// named ones for & " ' < >, every other character outside ASCII as a number, decimal and
// hexadecimal by turns. The tool decodes them (see toolTitle()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/catalogue.h"

namespace demosite {

// The media domain the video links name unless told otherwise.
inline constexpr std::string_view defaultMediaDomain = "velvora.test";

std::string htmlEscape(std::string_view utf8);
// Every special character as a named reference and every other character outside ASCII as a
// numeric one (decimal and hexadecimal by turns).
std::string htmlReferences(std::string_view utf8);

// The title as the site's pages write it (UTF-8 markup, references not decoded).
std::string titleMarkup(const DemoMv& mv);
// The title as the tool lists it: its references decoded (UTF-8). For the MV page of an MV with an
// empty og:title, the tool gets an empty title instead.
std::string toolTitle(const DemoMv& mv);

std::string mvPage(const DemoMv& mv);
std::string playlistPage(const DemoList& list);
std::string fanclubPage(const DemoList& list);
std::string indexPage();
// The page of a missing MV, playlist or path.
std::string notFoundPage(std::string_view path);

// One link of a video-info response: the full text as served (it may carry a query string) and
// the link as the tool keeps it (cut after the first "flv").
struct VideoInfoLink {
  LinkKind kind;
  std::string served;
  std::string link;
};
// The links of an MV's video info, in the order the response names them (not table order).
std::vector<VideoInfoLink> videoInfoLinks(const DemoMv& mv, std::string_view domain,
                                          unsigned short port,
                                          unsigned long long expiresAtTick = 0);
// The video-info response body (JSON-like text) for an MV, or for an unknown id (mv == nullptr,
// no links).
// With `expiresAtTick` (not 0) every link carries that expiry (mediaLink).
std::string videoInfo(const DemoMv* mv, std::string_view requestedId, std::string_view domain,
                      unsigned short port, unsigned long long expiresAtTick = 0);

// The host names the video links use ("he." + domain ... "flv." + domain) plus the bare and "www."
// domain, and the hosts-file text binding all of them (and localhost) to 127.0.0.1.
std::vector<std::string> mediaHostNames(std::string_view domain);
std::string hostsFileText(std::string_view domain);

}  // namespace demosite

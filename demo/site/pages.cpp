// Page and video-info texts. The markup around the markers is what a plain site page would carry,
// so the tool's cutting is exercised against realistic surroundings rather than bare markers.
#include "site/pages.h"

#include <cstdio>

#include "site/media.h"

namespace demosite {
namespace {

// Assembles every response text by string concatenation, from the catalogue and the arguments
// alone, with no state kept between calls. The page builders share the same head and title
// helpers, and the lists leave out ids that findDemoMv() doesn't know, so a page may show fewer
// entries than its list has ids. The video-info text takes its links from videoInfoLinks(), so a
// caller that wants to know what was served can ask for the same links with the same arguments.
// The hosts-file text is likewise built from the list of host names.
std::string utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Leaves the head element open so that mvPage() can add its meta tags; each caller writes the
// closing tag. The title goes through htmlEscape() even for an MV with referencedTitle.
std::string head(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         htmlEscape(title) + " - Velvora</title>\n";
}

std::string jsonEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Working byte by byte is fine for UTF-8, since the bytes of a multi-byte character are all
    // 0x80 or above and can't match a quote or a backslash.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string anchor(const DemoMv& mv) {
  return "<a target=\"_blank\" title=\"" + titleMarkup(mv) + "\" href=\"/video/" +
         std::to_string(mv.id) + "\"><img src=\"/img/" + std::to_string(mv.id) +
         ".jpg\" alt=\"\"></a>";
}

}  // namespace

std::string htmlEscape(std::string_view utf8Text) {
  std::string out;
  // A single pass over the input means that the '&' of an entity just written isn't escaped again.
  for (char c : utf8Text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string htmlReferences(std::string_view utf8Text) {
  std::string out;
  // Flips only after a numeric reference, so ASCII characters in between don't disturb the
  // alternation. Each call starts with decimal.
  bool hex = false;
  for (std::size_t pos = 0; pos < utf8Text.size();) {
    const auto lead = static_cast<unsigned char>(utf8Text[pos]);
    if (lead < 0x80) {
      switch (lead) {
        case '&':
          out += "&amp;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&#39;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        default:
          out += static_cast<char>(lead);
      }
      ++pos;
      continue;
    }
    // The lead byte gives the sequence length and the mask for its payload bits. E4 B8 AD has
    // length 3: 0x4, then 0x138, then 0x4E2D, written as "&#20013;" or "&#x4E2D;". The input
    // should be valid UTF-8, as a stray continuation byte would be taken for the lead of a
    // two-byte sequence.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    // The second condition keeps a sequence cut off at the end of the text from being read past
    // it.
    for (std::size_t k = 1; k < length && pos + k < utf8Text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8Text[pos + k]) & 0x3F);
    // Four bytes carry at most 21 bits, so the longest reference has 10 characters plus the
    // terminator.
    char number[16];
    std::snprintf(number, sizeof number, hex ? "&#x%X;" : "&#%u;", static_cast<unsigned>(c));
    out += number;
    hex = !hex;
    pos += length;
  }
  return out;
}

std::string titleMarkup(const DemoMv& mv) {
  return mv.referencedTitle ? htmlReferences(mv.title) : htmlEscape(mv.title);
}

std::string toolTitle(const DemoMv& mv) { return mv.title; }

// With emptyOgTitle only the og:title attribute is blank; the title element and the heading still
// carry the title.
std::string mvPage(const DemoMv& mv) {
  const std::string id = std::to_string(mv.id);
  return head(mv.title) +
         "<meta property=\"og:type\" content=\"video\">\n<meta property=\"og:title\" content=\"" +
         (mv.emptyOgTitle ? std::string() : titleMarkup(mv)) +
         "\">\n<meta property=\"og:url\" content=\"/video/" + id +
         "\">\n</head>\n<body>\n<div class=\"player\" data-video-id=\"" + id + "\"></div>\n<h1>" +
         titleMarkup(mv) + "</h1>\n<p><a href=\"/\">" + utf8(u8"返回首页") +
         "</a></p>\n</body>\n</html>\n";
}

std::string playlistPage(const DemoList& list) {
  std::string page = head(list.title) + "</head>\n<body>\n<h1>" + htmlEscape(list.title) +
                     "</h1>\n<ul class=\"playlist\">\n";
  for (int id : list.ids) {
    const DemoMv* mv = findDemoMv(id);
    if (!mv) continue;
    page += "<li><span name=\"videoId\">" + std::to_string(id) + "</span> <span name=\"title\">" +
            titleMarkup(*mv) + "</span> <a href=\"/video/" + std::to_string(id) + "\">" +
            utf8(u8"播放") + "</a></li>\n";
  }
  return page + "</ul>\n</body>\n</html>\n";
}

std::string fanclubPage(const DemoList& list) {
  std::string page =
      head(list.title) + "</head>\n<body>\n<h1>" + htmlEscape(list.title) + "</h1>\n";
  // Anchors of the very same shape outside the list: "hot" MVs above, a recommendation below.
  const std::size_t half = (list.outsideIds.size() + 1) / 2;
  page += "<div class=\"hot\">\n";
  // half is rounded up: three outside ids put two above the list and one below, and a single one
  // goes above. With none, both blocks stay empty.
  for (std::size_t i = 0; i < half; ++i)
    if (const DemoMv* mv = findDemoMv(list.outsideIds[i])) page += anchor(*mv) + "\n";
  page += "</div>\n<div class=\"mv_list\">\n<ul>\n";
  for (int id : list.ids)
    if (const DemoMv* mv = findDemoMv(id))
      page += "<li>" + anchor(*mv) + "<p>" + titleMarkup(*mv) + "</p></li>\n";
  page +=
      "</ul>\n</div>\n<div class=\"page-nav\"><a href=\"#\">1</a></div>\n<div "
      "class=\"recommend\">\n";
  for (std::size_t i = half; i < list.outsideIds.size(); ++i)
    if (const DemoMv* mv = findDemoMv(list.outsideIds[i])) page += anchor(*mv) + "\n";
  return page + "</div>\n</body>\n</html>\n";
}

std::string indexPage() {
  std::string page = head("Velvora demo") + "</head>\n<body>\n<h1>Velvora demo site</h1>\n<ul>\n";
  // Path and name go in unescaped, so the entries of demoPages() have to be usable as markup
  // already.
  for (const auto& demo : demoPages())
    page += "<li><a href=\"" + demo.path + "\">" + demo.name + "</a></li>\n";
  return page + "</ul>\n</body>\n</html>\n";
}

std::string notFoundPage(std::string_view path) {
  return head("404") + "</head>\n<body>\n<h1>404</h1>\n<p>" + htmlEscape(path) +
         "</p>\n</body>\n</html>\n";
}

std::vector<VideoInfoLink> videoInfoLinks(const DemoMv& mv, std::string_view domain,
                                          unsigned short port, unsigned long long expiresAtTick) {
  // A fixed order unlike the table's, rotated per MV so the first kind named differs.
  static constexpr LinkKind order[] = {LinkKind::flv, LinkKind::hc, LinkKind::he, LinkKind::hcflv,
                                       LinkKind::hd};
  std::vector<VideoInfoLink> links;
  // The 5 here and in the modulo is the length of order, so a new kind needs all three changed.
  // For id 7 the rotation starts at index 2: he, hcflv, hd, flv, hc. Kinds the MV doesn't offer
  // drop out without changing the order of the rest.
  for (int i = 0; i < 5; ++i) {
    const LinkKind kind = order[(i + mv.id) % 5];
    if (!mv.offers(kind)) continue;
    const std::string link = mediaLink(mv.id, kind, domain, port, expiresAtTick);
    std::string served = link;
    // For a given MV, the kinds whose number has the same parity as its id get a query string.
    // Only served carries it; link stays bare.
    if ((mv.id + static_cast<int>(kind)) % 2 == 0) {
      char query[64];
      // The unsigned product wraps modulo 2^32, so sign is always 8 hex digits and repeats for the
      // same id.
      std::snprintf(query, sizeof query, "?t=%d&sign=%08x", 1500000000 + mv.id * 37,
                    static_cast<unsigned>(mv.id) * 2654435761u);
      served += query;
    }
    links.push_back({kind, served, link});
  }
  return links;
}

std::string videoInfo(const DemoMv* mv, std::string_view requestedId, std::string_view domain,
                      unsigned short port, unsigned long long expiresAtTick) {
  // The requested id is echoed as a quoted string because it needn't be a number, while a known MV
  // has its id written as a number.
  if (!mv)
    return "{\"result\":\"error\",\"message\":\"video not found\",\"videoId\":\"" +
           jsonEscape(requestedId) + "\",\"videoUrls\":{}}";
  // The duration is derived from the id and lies between 180 and 299 for ids from 0 up: id 250
  // gives 190.
  std::string text = "{\"result\":\"ok\",\"videoId\":" + std::to_string(mv->id) + ",\"title\":\"" +
                     jsonEscape(mv->title) +
                     "\",\"duration\":" + std::to_string(180 + mv->id % 120) + ",\"videoUrls\":{";
  bool first = true;
  for (const auto& link : videoInfoLinks(*mv, domain, port, expiresAtTick)) {
    if (!first) text += ",";
    first = false;
    text += "\"";
    text += kindHostLabel(link.kind);
    text += "Url\":\"" + link.served + "\"";
  }
  return text + "},\"flex\":true,\"cover\":\"/img/" + std::to_string(mv->id) + ".jpg\"}";
}

std::vector<std::string> mediaHostNames(std::string_view domain) {
  std::vector<std::string> names;
  // Uses the same labels as mediaLink(), so the names match the hosts in the links.
  for (LinkKind kind : allLinkKinds)
    names.push_back(std::string(kindHostLabel(kind)) + "." + std::string(domain));
  names.push_back(std::string(domain));
  names.push_back(std::string("www.").append(domain));
  return names;
}

std::string hostsFileText(std::string_view domain) {
  std::string text = "127.0.0.1 localhost\n::1 localhost\n";
  for (const auto& name : mediaHostNames(domain)) text += "127.0.0.1 " + name + "\n";
  return text;
}

}  // namespace demosite

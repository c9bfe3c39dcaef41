// The demo site's built-in catalogue: every MV it serves (id, title, which kinds of video link it
// offers, media size), its playlists and its fan-club pages. Nothing here is stored media: sizes
// are numbers and the bytes are generated on demand (media.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace demosite {

// The five kinds of video link the site hands out, numbered in the order of the tool's quality
// table (1 "http://he." ... 5 "http://flv."). The number is also the file name of the media path.
enum class LinkKind { he = 1, hd = 2, hc = 3, hcflv = 4, flv = 5 };
inline constexpr LinkKind allLinkKinds[] = {LinkKind::he, LinkKind::hd, LinkKind::hc,
                                            LinkKind::hcflv, LinkKind::flv};
constexpr unsigned kindBit(LinkKind kind) { return 1u << static_cast<int>(kind); }
inline constexpr unsigned allKinds = kindBit(LinkKind::he) | kindBit(LinkKind::hd) |
                                     kindBit(LinkKind::hc) | kindBit(LinkKind::hcflv) |
                                     kindBit(LinkKind::flv);

// "he", "hd", "hc", "hcflv" or "flv": the host prefix of the kind without its dot.
std::string_view kindHostLabel(LinkKind kind);

struct DemoMv {
  int id = 0;
  std::string title;            // UTF-8, before HTML escaping
  unsigned kinds = 0;           // kindBit() of every kind of link the MV offers
  unsigned long long size = 0;  // bytes of its best-quality media; other kinds scale down (media.h)
  bool emptyOgTitle = false;    // its page carries og:title content="" (lists still show the title)
  bool referencedTitle = false;  // pages write its title in character references (pages.h)
  bool offers(LinkKind kind) const { return (kinds & kindBit(kind)) != 0; }
};

// A playlist or a fan-club page.
struct DemoList {
  std::string name;             // the demo-page name, e.g. "playlist-12"
  std::string path;             // site-relative path, e.g. "/playlist/12"
  std::string title;            // UTF-8 heading of the page
  std::vector<int> ids;         // the MVs in page order
  std::vector<int> outsideIds;  // fan-club pages only: MVs linked outside the MV list region
};

// A named demo page ("mv-all-kinds" -> "/video/1001"), as the program prints them.
struct DemoPage {
  std::string name;
  std::string path;
};

// Every MV: the feature MVs 1001..1017, the 100 playlist MVs 2001..2100 and the fan-club MVs
// 3001..3012. Built once, never changed (safe to read from any thread).
const std::vector<DemoMv>& demoCatalogue();
// The MV with this id, or nullptr.
const DemoMv* findDemoMv(int id);

const std::vector<DemoList>& demoPlaylists();  // paths contain "playlist"
const std::vector<DemoList>& demoFanclubs();   // paths contain "fanclub"
// The playlist or fan-club page with this path, or nullptr.
const DemoList* findDemoPlaylist(std::string_view path);
const DemoList* findDemoFanclub(std::string_view path);
// The list grown by two MVs at its end, as when its owner adds two: the first two feature MVs
// (1001 on) that offer links and are not on it yet.
DemoList grownPlaylist(const DemoList& list);

// The demo pages the program announces on start-up, in a fixed order.
const std::vector<DemoPage>& demoPages();
// The path of a named demo page, or empty.
std::string demoPagePath(std::string_view name);

// Feature MV ids, for tests and scripts that need one MV of a kind.
namespace ids {
inline constexpr int allKinds = 1001;
inline constexpr int onlyHcflv = 1002;
inline constexpr int onlyFlv = 1003;
inline constexpr int hdAndHe = 1004;
inline constexpr int noLinks = 1005;
inline constexpr int badFileChars = 1006;
inline constexpr int deviceName = 1007;
inline constexpr int longTitle = 1008;
inline constexpr int emptyOgTitle = 1009;
inline constexpr int tiny = 1010;
inline constexpr int huge = 1011;
inline constexpr int plain = 1012;
inline constexpr int references = 1013;
inline constexpr int korean = 1014;
inline constexpr int japanese = 1015;
inline constexpr int mixed = 1016;
inline constexpr int korean2 = 1017;  // the same length as `korean`
}  // namespace ids

}  // namespace demosite

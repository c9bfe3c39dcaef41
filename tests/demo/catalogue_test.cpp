// The catalogue, the generators and the knob texts, without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>

#include "demo/http_get.h"
#include "demo/tool_view.h"
#include "site/catalogue.h"
#include "site/knobs.h"
#include "site/media.h"
#include "site/pages.h"

using namespace demosite;
using namespace demotest;

namespace {

// The links (table order, empty when absent) an MV must offer on port 8080.
std::vector<std::string> expectedLinks(const DemoMv& mv, unsigned short port) {
  std::vector<std::string> links;
  // A kind the MV lacks still takes a slot, so the position tells the kind and the whole vector
  // can be compared with what scanLinks returns.
  for (LinkKind kind : allLinkKinds)
    links.push_back(mv.offers(kind) ? mediaLink(mv.id, kind, defaultMediaDomain, port)
                                    : std::string());
  return links;
}

}  // namespace

TEST(DemoCatalogue, OffersEveryLinkCombinationThatMatters) {
  const unsigned he = kindBit(LinkKind::he), hd = kindBit(LinkKind::hd),
                 hcflv = kindBit(LinkKind::hcflv), flv = kindBit(LinkKind::flv);
  // The kinds are a bit mask compared for equality, so a surplus link fails as surely as a missing
  // one: hdAndHe must be exactly hd | he.
  const struct {
    int id;
    unsigned kinds;
  } cases[] = {{ids::allKinds, allKinds},
               {ids::onlyHcflv, hcflv},
               {ids::onlyFlv, flv},
               {ids::hdAndHe, hd | he},
               {ids::noLinks, 0}};
  for (const auto& c : cases) {
    const DemoMv* mv = findDemoMv(c.id);
    // Fatal, because the next check dereferences the pointer.
    ASSERT_NE(mv, nullptr) << c.id;
    EXPECT_EQ(mv->kinds, c.kinds) << c.id;
  }
}

TEST(DemoCatalogue, HasTheAwkwardTitles) {
  const std::string bad = findDemoMv(ids::badFileChars)->title;
  // These are the nine printable characters Windows forbids in a file name, and the one title must
  // hold them all.
  for (char c : std::string("\\/:*?\"<>|")) EXPECT_NE(bad.find(c), std::string::npos) << c;
  // CON is a reserved device name in Windows, though each of its letters is allowed in a file
  // name.
  EXPECT_EQ(findDemoMv(ids::deviceName)->title, "CON");
  // Longer than a file name may be, even in code page 936.
  EXPECT_GT(utf8ToGbkForTest(findDemoMv(ids::longTitle)->title).size(), 255u);
  EXPECT_TRUE(findDemoMv(ids::emptyOgTitle)->emptyOgTitle);
  // Chinese titles survive the tool's conversion to code page 936 (no default characters), but for
  // the one that holds a character the code page lacks on purpose.
  const std::set<int> otherScripts = {ids::references, ids::korean, ids::japanese, ids::mixed,
                                      ids::korean2};
  for (const DemoMv& mv : demoCatalogue()) {
    if (otherScripts.contains(mv.id)) continue;
    const std::string gbk = utf8ToGbkForTest(mv.title);
    // A title may hold question marks of its own, as the one with the forbidden characters does.
    // So the counts before and after must be equal, not zero. Counting bytes is sound, since
    // neither UTF-8 nor code page 936 uses the byte of '?' inside a longer character.
    EXPECT_EQ(std::count(gbk.begin(), gbk.end(), '?'),
              std::count(mv.title.begin(), mv.title.end(), '?'))
        << mv.id;
  }
  // The plain literal is compared with bytes of code page 936, so this holds only if the compiler
  // stores narrow literals in that code page. Text that must be UTF-8 is written as byte escapes
  // or with u8 elsewhere in these tests.
  EXPECT_EQ(utf8ToGbkForTest(findDemoMv(ids::plain)->title), "月光下的凤尾竹");
  const std::string referenced = utf8ToGbkForTest(findDemoMv(ids::references)->title);
  // The character 936 lacks becomes default characters (one per UTF-16 unit, as Wine converts it).
  EXPECT_GT(std::count(referenced.begin(), referenced.end(), '?'), 0) << referenced;
}

// Titles in scripts code page 936 lacks, on single pages and on one playlist; two of the same
// length, whose default-character forms are equal.
TEST(DemoCatalogue, HasTitlesInOtherScripts) {
  for (int id : {ids::korean, ids::japanese, ids::mixed, ids::korean2}) {
    const std::string gbk = utf8ToGbkForTest(findDemoMv(id)->title);
    // At least one character must have been replaced, which proves that the title really goes
    // beyond the code page.
    EXPECT_GT(std::count(gbk.begin(), gbk.end(), '?'), 0) << id;
    // Each readable page name must lead to the path with the number, so "mv-korean" gives
    // "/video/" and the value of ids::korean.
    EXPECT_EQ(demoPagePath("mv-" + std::string(id == ids::korean     ? "korean"
                                               : id == ids::japanese ? "japanese"
                                               : id == ids::mixed    ? "mixed"
                                                                     : "korean-2")),
              "/video/" + std::to_string(id));
  }
  // Spelled as UTF-8 bytes because code page 936 has no Hangul, so a plain literal in that code
  // page could not hold the title.
  EXPECT_EQ(findDemoMv(ids::korean)->title,
            "\xEB\xB4\x84\xEB\x82\xA0\xEC\x9D\x98 \xEB\x85\xB8\xEB\x9E\x98 - "
            "\xEA\xB0\x80\xEC\x88\x98\xEA\xB2\xBD");
  // Names built from the converted titles alone could not tell these two MVs apart.
  EXPECT_EQ(utf8ToGbkForTest(findDemoMv(ids::korean)->title),
            utf8ToGbkForTest(findDemoMv(ids::korean2)->title));
  const DemoList* scripts = findDemoPlaylist(demoPagePath("playlist-scripts"));
  ASSERT_NE(scripts, nullptr);
  // The order counts too: the vectors are compared element by element, and the list closes with a
  // title that code page 936 can hold.
  EXPECT_EQ(scripts->ids,
            (std::vector<int>{ids::korean, ids::japanese, ids::mixed, ids::korean2, ids::plain}));
}

TEST(DemoCatalogue, ListsAndSizes) {
  std::set<int> ids;
  // Insertion into the set reports false for an id it already holds, which is how a duplicate
  // shows.
  for (const DemoMv& mv : demoCatalogue())
    EXPECT_TRUE(ids.insert(mv.id).second) << "duplicate " << mv.id;

  std::vector<std::size_t> playlistSizes;
  for (const DemoList& list : demoPlaylists()) {
    EXPECT_NE(list.path.find("playlist"), std::string::npos);
    playlistSizes.push_back(list.ids.size());
    // A list may only name MVs the catalogue has; an id without an entry would come back as null.
    for (int id : list.ids) EXPECT_NE(findDemoMv(id), nullptr) << id;
  }
  // Other sizes are allowed, but at least one playlist must have 12 entries and at least one 100.
  EXPECT_NE(std::find(playlistSizes.begin(), playlistSizes.end(), 12u), playlistSizes.end());
  EXPECT_NE(std::find(playlistSizes.begin(), playlistSizes.end(), 100u), playlistSizes.end());

  const DemoList* fanclub = findDemoFanclub(demoPagePath("fanclub-12"));
  ASSERT_NE(fanclub, nullptr);
  EXPECT_EQ(fanclub->ids.size(), 12u);
  EXPECT_FALSE(fanclub->outsideIds.empty());
  for (int id : fanclub->ids)
    EXPECT_NE(findDemoMv(id)->kinds, 0u) << "every fan-club MV has a link";

  // The start values are the extremes the wrong way round, so the first size met replaces both.
  // Only kinds an MV offers are measured, and the range must reach from 8 KiB or less to 200 MiB
  // or more.
  unsigned long long smallest = ~0ull, largest = 0;
  for (const DemoMv& mv : demoCatalogue())
    for (LinkKind kind : allLinkKinds)
      if (mv.offers(kind)) {
        smallest = std::min(smallest, mediaSize(mv, kind));
        largest = std::max(largest, mediaSize(mv, kind));
      }
  EXPECT_LE(smallest, 8u * 1024);
  EXPECT_GE(largest, 200ull * 1024 * 1024);
}

TEST(DemoMedia, StartsLikeFlvAndAnyRangeMatchesTheWhole) {
  const std::string whole = mediaBytes(ids::tiny, LinkKind::hc, 0, 2048);
  // The first 13 bytes are the nine-byte FLV header and the four-byte size of the tag before the
  // first, which is zero. The length is passed explicitly because the literal contains zero bytes,
  // at which a C string would end.
  EXPECT_EQ(whole.substr(0, 13), std::string("FLV\x01\x05\0\0\0\x09\0\0\0\0", 13));
  // The offsets lie at the start, on both sides of the end of the 13 header bytes and further in.
  // The furthest range ends at 1000 + 100 = 1100, well inside the 2048 bytes fetched as the
  // reference.
  for (unsigned long long offset : {0ull, 1ull, 12ull, 13ull, 17ull, 1000ull})
    for (std::size_t length : {1u, 7u, 9u, 100u})
      EXPECT_EQ(mediaBytes(ids::tiny, LinkKind::hc, offset, length), whole.substr(offset, length))
          << offset;
  // Another kind or another MV must give other bytes. The comparison starts at 13, since every
  // file may share the header before it.
  EXPECT_NE(mediaBytes(ids::tiny, LinkKind::he, 13, 64), whole.substr(13, 64));
  EXPECT_NE(mediaBytes(ids::allKinds, LinkKind::hc, 13, 64), whole.substr(13, 64));
  // Not a trivial pattern: many distinct byte values.
  EXPECT_GT(std::set<char>(whole.begin() + 13, whole.end()).size(), 200u);
}

TEST(DemoMedia, PathsAndLinks) {
  for (const DemoMv& mv : demoCatalogue())
    for (LinkKind kind : allLinkKinds) {
      int id = 0;
      LinkKind parsed{};
      // The path is built and parsed again, so the two functions must agree for each MV and kind,
      // including kinds the MV does not offer.
      ASSERT_TRUE(parseMediaPath(mediaPath(mv.id, kind), id, parsed));
      EXPECT_EQ(id, mv.id);
      EXPECT_EQ(parsed, kind);
      // "flv" only at the very end of the part after the host prefix.
      const std::string link = mediaLink(mv.id, kind, defaultMediaDomain, 8080);
      const std::string afterPrefix = link.substr(link.find('.') + 1);
      EXPECT_EQ(afterPrefix.find("flv"), afterPrefix.size() - 3) << link;
    }
  EXPECT_EQ(mediaLink(1001, LinkKind::hcflv, "velvora.test", 8080),
            "http://hcflv.velvora.test:8080/m/1001/4.flv");
  int id = 0;
  LinkKind kind{};
  // In turn: a number past the last kind, another extension, an empty id, an id that is no number,
  // a page path, and a kind of two digits whose first digit alone would be valid.
  for (const char* bad : {"/m/1001/6.flv", "/m/1001/1.mp4", "/m//1.flv", "/m/x/1.flv",
                          "/video/1001", "/m/1001/12.flv"})
    EXPECT_FALSE(parseMediaPath(bad, id, kind)) << bad;
}

TEST(DemoVideoInfo, ToolFindsExactlyTheMvsLinks) {
  for (const DemoMv& mv : demoCatalogue()) {
    const std::string info = videoInfo(&mv, std::to_string(mv.id), defaultMediaDomain, 8080);
    EXPECT_EQ(scanLinks(info), expectedLinks(mv, 8080)) << mv.id;
    std::size_t count = 0;
    // Counts each address in the answer, not just those the scan recognises, and compares it with
    // the number of bits set in the mask. An extra link that scanLinks passes over would therefore
    // still be noticed.
    for (std::size_t at = info.find("http://"); at != std::string::npos;
         at = info.find("http://", at + 1))
      ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(std::popcount(mv.kinds))) << mv.id;
  }
  // Not in table order, and some links carry a query string the tool drops.
  const std::string info = videoInfo(findDemoMv(ids::allKinds), "1001", defaultMediaDomain, 8080);
  EXPECT_GT(info.find("http://he."), info.find("http://hc."));
  EXPECT_NE(info.find(".flv?"), std::string::npos);
  // A null MV stands for an unknown id: the answer yields five empty slots, one for each kind.
  EXPECT_EQ(scanLinks(videoInfo(nullptr, "999", defaultMediaDomain, 8080)),
            std::vector<std::string>(5));
}

TEST(DemoPages, TitlesReachTheToolAsDocumented) {
  const DemoMv& bad = *findDemoMv(ids::badFileChars);
  // The cut ends at the next double quote, so a quote inside the title has to be written as a
  // reference or the title would come out short.
  const std::string title = cutBetween(mvPage(bad), "og:title\" content=\"", "\"");
  EXPECT_EQ(title, titleMarkup(bad));
  EXPECT_NE(title.find("&quot;"), std::string::npos);
  // The double quote is left out of this list because it appears only as the reference checked
  // above.
  for (char c : std::string("\\/:*?<>|")) EXPECT_NE(title.find(c), std::string::npos) << c;
  EXPECT_EQ(toolTitle(bad), bad.title);
  EXPECT_EQ(cutBetween(mvPage(*findDemoMv(ids::emptyOgTitle)), "og:title\" content=\"", "\""), "");
  // Angle brackets stay as they are here; htmlReferences below is the one that replaces them as
  // well.
  EXPECT_EQ(htmlEscape("a&b\"c<d>"), "a&amp;b&quot;c<d>");
  // Every kind of reference, numbers in decimal and hexadecimal by turns.
  EXPECT_EQ(htmlReferences(reinterpret_cast<const char*>(u8"A&\"'<>春夏\U0001F3B5")),
            "A&amp;&quot;&#39;&lt;&gt;&#26149;&#x590F;&#127925;");
  EXPECT_EQ(cutBetween(mvPage(*findDemoMv(ids::references)), "og:title\" content=\"", "\""),
            titleMarkup(*findDemoMv(ids::references)));
}

// A rule reads kind, optional colon and MV id, equals sign, action, optional x and count. So
// "videoinfo:1003=500x2" is a server error for MV 1003, twice. In the table an id or count of 0
// means the text gave none, and an empty kind means the rule names no kind. "close-after-0x3" is
// zero bytes three times, not a hexadecimal number.
TEST(DemoKnobs, FaultRuleTexts) {
  const struct {
    const char* text;
    std::optional<RequestKind> kind;
    int mvId;
    FaultAction action;
    unsigned long long closeAfter;
    int times;
  } cases[] = {
      {"media=close-after-65536", RequestKind::media, 0, FaultAction::closeAfter, 65536, 0},
      {"videoinfo:1003=500x2", RequestKind::videoInfo, 1003, FaultAction::serverError, 0, 2},
      {"1005=hang", std::nullopt, 1005, FaultAction::hang, 0, 0},
      {"all=refuse", std::nullopt, 0, FaultAction::refuse, 0, 0},
      {"page=404x1", RequestKind::page, 0, FaultAction::notFound, 0, 1},
      {"fanclub=close-after-0x3", RequestKind::fanclub, 0, FaultAction::closeAfter, 0, 3},
      {"media=503x2", RequestKind::media, 0, FaultAction::serviceUnavailable, 0, 2},
      {"media:1001=503-retry-after-5", RequestKind::media, 1001, FaultAction::serviceUnavailable, 0,
       0},
      {"media:1001=cut-at-0.4x1", RequestKind::media, 1001, FaultAction::cutAt, 0, 1},
  };
  for (const auto& c : cases) {
    const auto rule = parseFaultRule(c.text);
    ASSERT_TRUE(rule) << c.text;
    EXPECT_EQ(rule->kind, c.kind) << c.text;
    EXPECT_EQ(rule->mvId, c.mvId) << c.text;
    EXPECT_EQ(rule->action, c.action) << c.text;
    EXPECT_EQ(rule->closeAfterBytes, c.closeAfter) << c.text;
    EXPECT_EQ(rule->times, c.times) << c.text;
    // Writing the rule out must restore the very text, which also covers values the table has no
    // column for.
    EXPECT_EQ(faultRuleText(*rule), c.text);
  }
  // Besides incomplete texts and unknown words, zero is refused as an id, a count and a retry
  // delay, and a cut must be a plain fraction below 1.
  for (const char* bad :
       {"", "media", "media=", "movie=404", "media=403", "media:x=404", "0=404", "page=404x0",
        "media=close-after-", "media=close-after-1k", "media=503-retry-after-",
        "media=503-retry-after-0", "media=cut-at-", "media=cut-at-1", "media=cut-at-40%"})
    EXPECT_FALSE(parseFaultRule(bad)) << bad;

  EXPECT_EQ(parseFaultRule("media=503-retry-after-5")->retryAfterSeconds, 5);
  // 0.25 is exact in binary, so the comparison needs no tolerance.
  EXPECT_EQ(parseFaultRule("media=cut-at-0.25")->cutFraction, 0.25);

  // One set of knobs is carried through the successful calls: the first sets a single kind and
  // leaves page at 0, the later "all" reaches media too.
  SiteKnobs knobs;
  EXPECT_TRUE(parseLatency("videoinfo=250", knobs));
  EXPECT_EQ(knobs.latency(RequestKind::videoInfo), 250);
  EXPECT_EQ(knobs.latency(RequestKind::page), 0);
  EXPECT_TRUE(parseLatency("all=5", knobs));
  EXPECT_EQ(knobs.latency(RequestKind::media), 5);
  for (const char* bad : {"videoinfo", "video=3", "page=-1", "page=x"})
    EXPECT_FALSE(parseLatency(bad, knobs)) << bad;
}

TEST(DemoHosts, MapsEveryLinkHostToLoopback) {
  const std::string text = hostsFileText("velvora.test");
  // The address in front and the line end behind pin down the whole entry; without the address,
  // the line for "hcflv." would also satisfy the search for "flv.".
  for (const char* name : {"he.", "hd.", "hc.", "hcflv.", "flv."})
    EXPECT_NE(text.find(std::string("127.0.0.1 ") + name + "velvora.test\n"), std::string::npos)
        << name;
  EXPECT_NE(text.find("127.0.0.1 localhost\n"), std::string::npos);
}

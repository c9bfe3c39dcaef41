// The built-in catalogue. Titles are written as u8 literals so they stay UTF-8 whatever the
// execution character set of the build is (the project compiles narrow literals to GBK).
#include "site/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace demosite {
namespace {

std::string utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

constexpr unsigned long long KB = 1024;
constexpr unsigned long long MB = 1024 * 1024;

constexpr unsigned he = kindBit(LinkKind::he), hd = kindBit(LinkKind::hd),
                   hc = kindBit(LinkKind::hc), hcflv = kindBit(LinkKind::hcflv),
                   flv = kindBit(LinkKind::flv);

// The kinds the generated MVs cycle through: every combination the tool treats differently.
constexpr unsigned kindCycle[] = {allKinds, he, hd, hc, hcflv, flv, hd | he, hc | hcflv, hd | flv};

std::string longTitle() {
  std::string title;
  for (int i = 0; i < 15; ++i) title += utf8(u8"这是一个非常非常长的标题");
  return title + utf8(u8"（完）");  // 183 characters: longer than a file name may be
}

std::vector<DemoMv> buildCatalogue() {
  std::vector<DemoMv> mvs = {
      {ids::allKinds, utf8(u8"星河漫游（现场版）"), allKinds, 6 * MB},
      {ids::onlyHcflv, utf8(u8"只有普清的夜曲"), hcflv, 1536 * KB},
      {ids::onlyFlv, utf8(u8"老电影里的歌"), flv, 800 * KB},
      {ids::hdAndHe, utf8(u8"双城记 高清与超清"), hd | he, 3 * MB},
      {ids::noLinks, utf8(u8"暂无视频的单曲"), 0, 0},
      {ids::badFileChars, utf8(u8"爱/恨\\交织: 谁*说?\"真\"<心>|话"), he | hc, 200 * KB},
      {ids::deviceName, "CON", hd, 100 * KB},
      {ids::longTitle, longTitle(), hc, 150 * KB},
      {ids::emptyOgTitle, utf8(u8"没有页面标题的MV"), he, 300 * KB},
      {ids::tiny, utf8(u8"小样 4KB"), he | hc | flv, 4 * KB},
      {ids::huge, utf8(u8"超长现场 300MB"), he | hd, 300 * MB},
      {ids::plain, utf8(u8"月光下的凤尾竹"), hd | hc | hcflv, 2 * MB},
      // Every kind of reference a page may hold, and a character code page 936 lacks (U+1F3B5).
      {ids::references, utf8(u8"春&夏 \"晴天\" <Tom's> \U0001F3B5 歌"), he | hd, 120 * KB},
      // Titles with characters code page 936 lacks: Hangul, and the Japanese middle dot (936 holds
      // the kana and these kanji). The two Korean ones are of the same length, so names made of
      // default characters would collide.
      {ids::korean, utf8(u8"봄날의 노래 - 가수경"), he | hc, 96 * KB},
      {ids::japanese, utf8(u8"夜明けのうた・さくら"), hd | flv, 80 * KB},
      {ids::mixed, utf8(u8"Love 사랑 愛 - ミックス"), he, 64 * KB},
      {ids::korean2, utf8(u8"여름의 노래 - 가수경"), hc, 72 * KB},
  };
  mvs[ids::emptyOgTitle - 1001].emptyOgTitle = true;
  mvs[ids::references - 1001].referencedTitle = true;

  static const char8_t* const words[] = {u8"夏日", u8"晚风", u8"海边", u8"初雪", u8"星空",
                                         u8"远方", u8"旧梦", u8"晨光", u8"花开", u8"归途"};
  for (int n = 1; n <= 100; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    mvs.push_back({2000 + n, utf8(u8"歌单曲目 ") + number + " " + utf8(words[n % 10]),
                   kindCycle[n % std::size(kindCycle)], 64 * KB * (1 + n % 16)});
  }

  static const char8_t* const songs[] = {u8"雨后",   u8"风筝",       u8"第一首歌",   u8"路灯下",
                                         u8"信",     u8"北方的冬天", u8"你好，再见", u8"童年",
                                         u8"白日梦", u8"火车站",     u8"最后一班车", u8"谢幕"};
  for (int n = 1; n <= 12; ++n) {
    mvs.push_back({3000 + n, utf8(u8"林夕雨 - ") + utf8(songs[n - 1]),
                   kindCycle[n % std::size(kindCycle)], 256 * KB * n});
  }
  return mvs;
}

std::vector<int> idRange(int first, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + i);
  return ids;
}

std::vector<int> playlist12() {
  std::vector<int> list = idRange(1001, 12);
  std::erase(list, ids::noLinks);
  list.push_back(2001);
  return list;
}

}  // namespace

std::string_view kindHostLabel(LinkKind kind) {
  switch (kind) {
    case LinkKind::he:
      return "he";
    case LinkKind::hd:
      return "hd";
    case LinkKind::hc:
      return "hc";
    case LinkKind::hcflv:
      return "hcflv";
    case LinkKind::flv:
      return "flv";
  }
  return "";
}

const std::vector<DemoMv>& demoCatalogue() {
  static const std::vector<DemoMv> catalogue = buildCatalogue();
  return catalogue;
}

const DemoMv* findDemoMv(int id) {
  const auto& mvs = demoCatalogue();
  auto it = std::find_if(mvs.begin(), mvs.end(), [id](const DemoMv& mv) { return mv.id == id; });
  return it == mvs.end() ? nullptr : &*it;
}

const std::vector<DemoList>& demoPlaylists() {
  static const std::vector<DemoList> lists = {
      // Twelve MVs that all offer links (the hard titles among them); the MV without links is on a
      // playlist of its own, between two that have links.
      {"playlist-12", "/playlist/12", utf8(u8"精选十二首"), playlist12(), {}},
      {"playlist-gap",
       "/playlist/3",
       utf8(u8"缺链歌单"),
       {ids::allKinds, ids::noLinks, ids::onlyFlv},
       {}},
      {"playlist-30", "/playlist/30", utf8(u8"三十首歌单"), idRange(2001, 30), {}},
      {"playlist-100", "/playlist/100", utf8(u8"百首歌单"), idRange(2001, 100), {}},
      {"playlist-empty", "/playlist/0", utf8(u8"空歌单"), {}, {}},
      // Titles written with character references, and with "&quot;".
      {"playlist-references",
       "/playlist/2",
       utf8(u8"转义标题歌单"),
       {ids::references, ids::badFileChars},
       {}},
      // Titles in other scripts beside a Chinese one.
      {"playlist-scripts",
       "/playlist/4",
       utf8(u8"多语种歌单"),
       {ids::korean, ids::japanese, ids::mixed, ids::korean2, ids::plain},
       {}},
  };
  return lists;
}

const std::vector<DemoList>& demoFanclubs() {
  // Outside the MV list: "hot" MVs above it and a "recommended" one below the page navigation.
  static const std::vector<DemoList> lists = {
      {"fanclub-12",
       "/fanclub/7/mv",
       utf8(u8"林夕雨的全部MV"),
       idRange(3001, 12),
       {2001, 2002, 2003}},
      {"fanclub-empty", "/fanclub/8/mv", utf8(u8"新人歌手的全部MV"), {}, {2004, 2005}},
  };
  return lists;
}

const DemoList* findDemoPlaylist(std::string_view path) {
  for (const auto& list : demoPlaylists())
    if (list.path == path) return &list;
  return nullptr;
}

DemoList grownPlaylist(const DemoList& list) {
  DemoList grown = list;
  int added = 0;
  for (int id = ids::allKinds; id <= ids::korean2 && added < 2; ++id) {
    const DemoMv* mv = findDemoMv(id);
    if (!mv || mv->kinds == 0 || std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end())
      continue;
    grown.ids.push_back(id);
    ++added;
  }
  return grown;
}

const DemoList* findDemoFanclub(std::string_view path) {
  for (const auto& list : demoFanclubs())
    if (list.path == path) return &list;
  return nullptr;
}

const std::vector<DemoPage>& demoPages() {
  static const std::vector<DemoPage> pages = [] {
    std::vector<DemoPage> result = {
        {"mv-all-kinds", "/video/1001"},   {"mv-only-hcflv", "/video/1002"},
        {"mv-only-flv", "/video/1003"},    {"mv-hd-he", "/video/1004"},
        {"mv-no-links", "/video/1005"},    {"mv-bad-file-chars", "/video/1006"},
        {"mv-device-name", "/video/1007"}, {"mv-long-title", "/video/1008"},
        {"mv-empty-title", "/video/1009"}, {"mv-tiny", "/video/1010"},
        {"mv-huge", "/video/1011"},        {"mv-plain", "/video/1012"},
        {"mv-references", "/video/1013"},  {"mv-korean", "/video/1014"},
        {"mv-japanese", "/video/1015"},    {"mv-mixed", "/video/1016"},
        {"mv-korean-2", "/video/1017"},
    };
    for (const auto& list : demoPlaylists()) result.push_back({list.name, list.path});
    for (const auto& list : demoFanclubs()) result.push_back({list.name, list.path});
    return result;
  }();
  return pages;
}

std::string demoPagePath(std::string_view name) {
  for (const auto& page : demoPages())
    if (page.name == name) return page.path;
  return {};
}

}  // namespace demosite

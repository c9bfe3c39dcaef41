// Batch resolution in a real main window against the demo site: playlist and fan-club pages, the
// progress bar and the completion, wrong addresses, empty pages, the quality check boxes, the
// batch download of selected rows and closing the window in the middle of a batch.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "app/batch_parse.h"
#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "batch_window_fixture.h"
#include "download/download_files.h"
#include "download/file_names.h"
#include "site/catalogue.h"
#include "support/tls_front.h"
#include "support/wait.h"

using namespace demosite;

namespace {

int progressPosition() { return static_cast<int>(SendMessageA(进度条1, PBM_GETPOS, 0, 0)); }
int progressMaximum() { return static_cast<int>(SendMessageA(进度条1, PBM_GETRANGE, FALSE, 0)); }

// The largest number of requests of one kind the site was answering at the same moment.
int mostAtOnce(const SiteLog& log, RequestKind kind) {
  std::vector<std::pair<unsigned long long, int>> edges;
  for (const SiteLogEntry& entry : log.entries()) {
    if (entry.kind != kind) continue;
    edges.emplace_back(entry.startMs, 1);
    edges.emplace_back(entry.startMs + entry.durationMs, -1);
  }
  std::sort(edges.begin(), edges.end());  // an end before a start at the same moment
  int now = 0, most = 0;
  for (const auto& [at, step] : edges) most = std::max(most, now += step);
  return most;
}

using BatchTest = BatchWindowTest;

TEST_F(BatchTest, APlaylistGivesOneBestQualityRowPerMvAndCompletes) {
  SiteKnobs knobs;
  knobs.setLatency(RequestKind::videoInfo, 400);
  site.setKnobs(knobs);
  startBatch(site.pageUrl("playlist-12"));
  // The button stays disabled while the batch runs.
  ASSERT_TRUE(testsupport::waitUntil([] { return windowText(标签1) != "下载信息"; }, 5000));
  EXPECT_FALSE(IsWindowEnabled(按钮1));
  ASSERT_TRUE(testsupport::waitUntil([] { return listRowCount(超级列表框1) > 0; }, 10000));
  EXPECT_FALSE(IsWindowEnabled(按钮1));
  EXPECT_EQ(windowText(标签1), batchFetchingText);
  ASSERT_TRUE(waitForBatchEnd());

  const std::vector<int> ids = demoListIds("playlist-12");
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_EQ(rows().size(), 12u);
  EXPECT_EQ(progressPosition(), 12);
  EXPECT_EQ(progressMaximum(), 12);
  EXPECT_EQ(windowText(标签1), "  ----  链接已全部解析完毕  ----  ");
  EXPECT_TRUE(IsWindowEnabled(按钮1));
  EXPECT_EQ(videoInfoRequests(), ids);
  // Ten threads for a playlist (12 items: nine runs of one and an extra thread with three): more
  // than five requests were answered at once.
  EXPECT_GT(mostAtOnce(site.log(), RequestKind::videoInfo), 5);
  EXPECT_LE(mostAtOnce(site.log(), RequestKind::videoInfo), 10);
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(BatchTest, AFanClubPageGivesTheMvsOfItsListOnly) {
  SiteKnobs knobs;
  knobs.setLatency(RequestKind::videoInfo, 200);
  site.setKnobs(knobs);
  startBatch(site.pageUrl("fanclub-12"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("fanclub-12");
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_EQ(rows().size(), 12u);
  EXPECT_EQ(progressPosition(), 12);
  EXPECT_EQ(progressMaximum(), 12);
  // The anchors above and below the list (2001..2003) were never asked for.
  EXPECT_EQ(videoInfoRequests(), ids);
  // Five threads asked; 12 items split as four runs of three (12 mod 4 = 0).
  EXPECT_EQ(mostAtOnce(site.log(), RequestKind::videoInfo), 4);
  EXPECT_TRUE(IsWindowEnabled(按钮1));
}

TEST_F(BatchTest, AnAddressOfNeitherKindOnlyShowsTheMessage) {
  const std::string addresses[] = {site.url("/PlayList/12"), site.url("/video/1001"), "",
                                   site.url("/FanClub/7/mv")};
  for (const std::string& address : addresses) {
    const std::size_t before = boxes.seen().size();
    startBatch(address);
    ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.seen().size() > before; }, 5000))
        << address;
    EXPECT_EQ(boxes.seen().back().text, "请输入歌单地址或艺人MV页面地址！");
    EXPECT_EQ(boxes.seen().back().caption, "提示信息");
    EXPECT_TRUE(boxes.seen().back().skinned);
    EXPECT_EQ(windowText(标签1), "下载信息");
    EXPECT_TRUE(IsWindowEnabled(按钮1));
  }
  EXPECT_TRUE(site.log().entries().empty());
}

TEST_F(BatchTest, AnMvWithoutLinksAddsNoRowButCounts) {
  startBatch(site.pageUrl("playlist-gap"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("playlist-gap");
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(progressPosition(), 3);
  EXPECT_EQ(windowText(标签1), "  ----  链接已全部解析完毕  ----  ");
  EXPECT_TRUE(IsWindowEnabled(按钮1));
  std::vector<int> asked = ids;
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(videoInfoRequests(), asked);
}

TEST_F(BatchTest, AnAddressNamingBothKindsIsAPlaylist) {
  startBatch(site.pageUrl("playlist-12") + "?from=fanclub");
  ASSERT_TRUE(waitForBatchEnd());
  EXPECT_EQ(rows().size(), 12u);
  EXPECT_EQ(videoInfoRequests(), demoListIds("playlist-12"));
}

// Nothing to resolve: the batch ends at once with the completion text and the button enabled.
TEST_F(BatchTest, PagesWithoutItemsEndTheBatchAtOnce) {
  // (A page that cannot be fetched at all is told as a failure: parse_faults_test.cpp.)
  const std::string addresses[] = {site.pageUrl("playlist-empty"), site.pageUrl("fanclub-empty")};
  for (const std::string& address : addresses) {
    SetWindowTextA(标签1, "下载信息");
    startBatch(address);
    ASSERT_TRUE(waitForBatchEnd(20000)) << address;
    EXPECT_EQ(listRowCount(超级列表框1), 0) << address;
    EXPECT_EQ(progressPosition(), 0);
    EXPECT_TRUE(IsWindowEnabled(按钮1)) << address;
  }
  EXPECT_TRUE(videoInfoRequests().empty());  // the fan-club page's outside anchors are not items
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(BatchTest, SelectedRowsAreDownloadedInSelectionOrderAfterABatch) {
  SiteKnobs knobs;
  knobs.mediaSizeOverride = 48 * 1024;
  site.setKnobs(knobs);
  startBatch(site.pageUrl("playlist-12"));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<BatchRow> listed = rows();
  ASSERT_GE(listed.size(), 5u);
  for (int row : {4, 0, 2}) listSelectRow(超级列表框1, row, true);
  PostMessageA(按钮3, BM_CLICK, 0, 0);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(closingBox().text, "下载完毕!");
  std::string linksFile;
  {
    const HANDLE file = CreateFileA(linksFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[4096];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    linksFile.assign(buffer, got);
    CloseHandle(file);
  }
  EXPECT_EQ(linksFile, "");  // all three saved: nothing is left
  // One after another, in selection order, into the "mv" folder.
  std::vector<std::string> media;
  for (const SiteLogEntry& entry : site.log().entries()) {
    if (entry.kind == RequestKind::media) media.push_back(entry.target);
  }
  ASSERT_EQ(media.size(), 3u);
  const int order[] = {4, 0, 2};
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(listed[order[i]].link.find(media[i]), std::string::npos) << media[i];
  const auto entries = site.log().entries();
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].kind != RequestKind::media) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (entries[j].kind == RequestKind::media) {
        EXPECT_LE(entries[j].startMs + entries[j].durationMs, entries[i].startMs + 1);
      }
    }
  }
  for (int row : {4, 0, 2}) {
    // Named after the title, made fit to be a file name.
    const std::string path = mvFolder() + "\\" + safeFileTitle(listed[row].title) + ".flv";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
    EXPECT_EQ(data.nFileSizeLow, 48u * 1024u) << path;
  }
}

// Closing the window in the middle of a 100-item batch: the window goes at once, and no item
// starts afterwards.
TEST_F(BatchTest, ClosingTheWindowDuringABatchEndsItPromptly) {
  SiteKnobs knobs;
  knobs.setLatency(RequestKind::videoInfo, 300);
  site.setKnobs(knobs);
  startBatch(site.pageUrl("playlist-100"));
  ASSERT_TRUE(testsupport::waitUntil([] { return listRowCount(超级列表框1) >= 10; }, 20000));
  const ULONGLONG before = GetTickCount64();
  DestroyWindow(window);
  const ULONGLONG closeMs = GetTickCount64() - before;
  EXPECT_LT(closeMs, 3000u);
  EXPECT_FALSE(IsWindow(window));
  const std::size_t requestsAtClose = videoInfoRequests().size();
  testsupport::pumpFor(1500);
  // Requests already under way may still be answered; no new item started.
  EXPECT_LE(videoInfoRequests().size(), requestsAtClose + 10);
  const std::size_t settled = videoInfoRequests().size();
  testsupport::pumpFor(1000);
  EXPECT_EQ(videoInfoRequests().size(), settled);
  EXPECT_LT(settled, 60u);
}

// The four check boxes on rows of all three qualities.
class QualitySelectionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    setCurrentPage(1);
  }
  void fill(const std::vector<std::string>& qualities) {
    for (const std::string& quality : qualities) {
      const int row = listAppendRow(超级列表框1, quality);
      listSetCell(超级列表框1, row, 1, "标题" + std::to_string(row));
      listSetCell(超级列表框1, row, 2, "http://x/" + std::to_string(row));
    }
  }
  // Clicks a box as a user does: it toggles and notifies.
  void click(HWND box) {
    SendMessageA(box, BM_CLICK, 0, 0);
    testsupport::pumpMessages();
  }
  std::vector<int> selected() {
    std::vector<int> rows = listSelectedRows(超级列表框1);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::vector<bool> checks() {
    std::vector<bool> states;
    for (HWND box : {选择框1, 选择框2, 选择框3, 选择框4})
      states.push_back(SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
    return states;
  }
};

TEST_F(QualitySelectionTest, EachBoxSelectsItsRowsAndUnchecksTheOthers) {
  fill({"超清", "高清", "普清", "高清", "普清", "超清"});
  struct Case {
    HWND* box;
    std::vector<int> rows;
    std::vector<bool> checks;
  };
  const Case cases[] = {
      {&选择框3, {1, 3}, {false, false, true, false}},
      {&选择框2, {0, 5}, {false, true, false, false}},
      {&选择框4, {2, 4}, {false, false, false, true}},
      {&选择框1, {0, 1, 2, 3, 4, 5}, {true, false, false, false}},
      {&选择框3, {1, 3}, {false, false, true, false}},
  };
  listSelectRow(超级列表框1, 2, true);  // a selection by hand does not survive a quality box
  for (const Case& c : cases) {
    click(*c.box);
    EXPECT_EQ(selected(), c.rows) << windowText(*c.box);
    EXPECT_EQ(checks(), c.checks) << windowText(*c.box);
  }
  // A checked "只选超清" clicked again unchecks itself and still selects the 超清 rows.
  click(选择框2);
  click(选择框2);
  EXPECT_EQ(selected(), (std::vector<int>{0, 5}));
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(QualitySelectionTest, SelectAllAfterOnlyNormalSelectsEveryRowAndShowsTheLast) {
  std::vector<std::string> qualities;
  for (int i = 0; i < 40; ++i) qualities.push_back(i % 3 == 0 ? "普清" : "高清");
  fill(qualities);
  click(选择框4);
  click(选择框1);
  EXPECT_EQ(selected().size(), 40u);
  EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, false}));
  const int top = static_cast<int>(SendMessageA(超级列表框1, LVM_GETTOPINDEX, 0, 0));
  const int perPage = static_cast<int>(SendMessageA(超级列表框1, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_GT(top, 0);
  EXPECT_GE(top + perPage, 40);
}

TEST_F(QualitySelectionTest, OnAnEmptyListABoxOnlyTogglesItself) {
  click(选择框2);
  click(选择框1);
  EXPECT_EQ(checks(), (std::vector<bool>{true, true, false, false}));
  click(选择框4);
  EXPECT_EQ(checks(), (std::vector<bool>{true, true, false, true}));
  click(选择框1);
  EXPECT_EQ(checks(), (std::vector<bool>{false, true, false, true}));
}

// The pure parts of the parse: kinds by address and the items of a page.
TEST(BatchParseTest, KindsOfAddresses) {
  const std::pair<const char*, int> cases[] = {
      {"http://s/playlist/12", 2},      {"http://s/fanclub/7/mv", 1},
      {"http://s/fanclub/playlist", 2}, {"http://s/Playlist/12", 0},
      {"http://s/PLAYLIST", 0},         {"http://s/FanClub/7", 0},
      {"http://s/video/1001", 0},       {"", 0},
  };
  for (const auto& [address, kind] : cases) EXPECT_EQ(batchKindOf(address), kind) << address;
}

TEST(BatchParseTest, PlaylistItemsArePairedWithTitlesByIndex) {
  const std::string page =
      "<span name=\"videoId\">11</span><span name=\"title\">甲</span>\n"
      "<span name=\"videoId\">22</span>\n<span name=\"videoId\">33</span>";
  const BatchPage found = playlistItems(page);
  EXPECT_EQ(found.kind, 2);
  EXPECT_EQ(found.items, (TextArray{"11", "22", "33"}));
  EXPECT_EQ(found.titles, (TextArray{"甲", "", ""}));
  const BatchPage extra = playlistItems(
      "<span name=\"title\">甲</span><span name=\"title\">乙</span><span "
      "name=\"videoId\">9</span>");
  EXPECT_EQ(extra.items, TextArray{"9"});
  EXPECT_EQ(extra.titles, TextArray{"甲"});
}

TEST(BatchParseTest, FanClubAnchorsInsideTheListOnlyAndWithALinkPart) {
  const std::string page =
      "<a target=\"_blank\" title=\"外\" href=\"/video/1\"><img>\n"
      "<DIV CLASS=\"mv_list\">\n"
      "<a target=\"_blank\" title=\"一\" href=\"/video/2\"><img>\n"
      "<a target=\"_blank\" title=\"无链接\"><img>\n"
      "<a target=\"_blank\" title=\"三\" href=\"/video/3\"><img>\n"
      "<div class=\"page-nav\">\n"
      "<a target=\"_blank\" title=\"荐\" href=\"/video/4\"><img>\n";
  const BatchPage found = fanclubItems(page, "http://127.0.0.1:81");
  EXPECT_EQ(found.kind, 1);
  EXPECT_EQ(found.items, (TextArray{"http://127.0.0.1:81/video/2", "http://127.0.0.1:81/video/3"}));
  EXPECT_EQ(found.titles, (TextArray{"一", "三"}));
}

TEST(BatchParseTest, BestQualityFollowsThePreference) {
  const std::pair<const char*, QualityLink> cases[] = {
      {"http://hd.a/1.flv http://he.a/1.flv", {"超清", "http://he.a/1.flv"}},
      {"x http://flv.a/5.flv?t=1", {"普清", "http://flv.a/5.flv"}},
      {"http://hcflv.a/4.flv", {"普清", "http://hcflv.a/4.flv"}},
      {"http://hc.a/3.flv http://hd.a/2.flv", {"高清", "http://hd.a/2.flv"}},
  };
  for (const auto& [info, expected] : cases) {
    const auto choice = bestQualityLink(info);
    ASSERT_TRUE(choice) << info;
    EXPECT_EQ(choice->caption, expected.caption) << info;
    EXPECT_EQ(choice->link, expected.link) << info;
  }
  EXPECT_FALSE(bestQualityLink("{\"videoUrls\":{}}"));
}

}  // namespace

// A playlist behind the site's TLS port: every MV is listed, and the page and the video info
// arrived through the TLS port only (the Host each carried), none of them in plain text.
TEST_F(BatchTest, AnHttpsPlaylistIsFetchedOverTlsOnly) {
  testsupport::TlsFront front(site.port());
  ASSERT_EQ(front.failure(), "");  // no TLS site is a failure, never a skip
  const std::string address = site.pageUrl("playlist-12");
  startBatch(front.origin() + address.substr(address.find('/', 8)));
  ASSERT_TRUE(waitForBatchEnd());
  const std::vector<int> ids = demoListIds("playlist-12");
  EXPECT_EQ(sortedRows(rows()), expectedRows(ids));
  EXPECT_TRUE(boxes.seen().empty());
  int playlists = 0;
  for (const SiteLogEntry& entry : site.log().entries()) {
    playlists += entry.kind == RequestKind::playlist;
    if (entry.kind == RequestKind::playlist || entry.kind == RequestKind::videoInfo)
      EXPECT_EQ(entry.host, "127.0.0.1:" + std::to_string(front.port())) << entry.target;
  }
  EXPECT_EQ(playlists, 1);
  EXPECT_GE(front.counts()["tls_handshakes"], 1);
}

// A 100-MV playlist over TLS keeps its connections: 101 requests on at most 25 of them (each
// costs a handshake, two round trips or more on a far network).
TEST_F(BatchTest, AHundredMvPlaylistOverTlsUsesAtMostTwentyFiveConnections) {
  site.setKeepAlive(true);  // as real sites do; the front closes a connection when the site does
  testsupport::TlsFront front(site.port());
  ASSERT_EQ(front.failure(), "");
  const std::string address = site.pageUrl("playlist-100");
  startBatch(front.origin() + address.substr(address.find('/', 8)));
  ASSERT_TRUE(waitForBatchEnd(120000));
  EXPECT_EQ(rows().size(), 100u);
  const int connections = front.counts()["tls"];
  std::printf("[ figure   ] 101 requests over TLS on %d connections\n", connections);
  EXPECT_LE(connections, 25);
  EXPECT_GE(connections, 1);
}

// The download record "下载记录.txt" in a real main window against the demo site: a playlist
// downloaded once is not fetched again, grown or damaged it fetches exactly what is new or
// missing, under the recorded names; the record survives torn and foreign lines; the status column
// and the closing box say what was already there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/controls.h"
#include "app/download_queue.h"
#include "app/download_record.h"
#include "app/download_status.h"
#include "app/globals.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "app/row_records.h"
#include "batch_window_fixture.h"
#include "download/download_files.h"
#include "site/catalogue.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"
#include "text/encoding.h"

using namespace demosite;

namespace {

constexpr unsigned long long kMediaSize = 16 * 1024;
constexpr const char* kPlaylist = "playlist-scripts";  // five MVs; grown: 1001 and 1002 too

// The kind of link the batch takes for an MV: its best.
LinkKind bestKind(int id) {
  const DemoMv& mv = *findDemoMv(id);
  for (LinkKind kind : allLinkKinds)
    if (mv.offers(kind)) return kind;
  return LinkKind::flv;
}

std::string bestCaptionUtf8(int id) {
  static const char8_t* const captions[] = {u8"", u8"超清", u8"高清", u8"普清", u8"普清", u8"普清"};
  return reinterpret_cast<const char*>(captions[static_cast<int>(bestKind(id))]);
}

std::string mediaOf(int id) {
  return mediaBytes(id, bestKind(id), 0, static_cast<std::size_t>(kMediaSize));
}

std::wstring titleFileName(int id) { return utf8ToWide(toolTitle(*findDemoMv(id))) + L".flv"; }

void writeWideFile(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(testsupport::writeWideFile(path, bytes));
}

class DownloadRecordTest : public BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    SiteKnobs knobs;
    knobs.mediaSizeOverride = kMediaSize;
    site.setKnobs(knobs);
  }

  // A new start of the program: the window and the program's state afresh, the record read again.
  void restart() {
    DestroyWindow(window);
    testsupport::pumpMessages();
    releaseGlobals();
    initGlobals();
    window = createMainWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    testsupport::pumpMessages();
    setCurrentPage(1);
  }

  void parsePlaylist() {
    startBatch(site.pageUrl(kPlaylist));
    ASSERT_TRUE(waitForBatchEnd());
  }

  // The status cell of each row of 超级列表框1, by the row's video id.
  std::map<int, std::string> statusById() const {
    std::map<int, std::string> status;
    for (int row = 0; row < listRowCount(超级列表框1); ++row) {
      const MvRecord* record = listRowRecord(超级列表框1, row);
      if (record) status[std::stoi(record->videoId)] = listCell(超级列表框1, row, statusColumn);
    }
    return status;
  }

  // "全选" and "批量下载" as a user presses them; waits for the closing box. The MVs whose media
  // the site was asked for meanwhile, and the box's text.
  std::pair<std::multiset<int>, std::string> downloadAll() {
    const std::size_t requestsBefore = site.log().entries().size();
    const std::size_t boxesBefore = boxes.seen().size();
    PostMessageA(选择框1, BM_CLICK, 0, 0);
    testsupport::pumpFor(100);
    PostMessageA(按钮3, BM_CLICK, 0, 0);
    const bool ended = testsupport::waitUntil(
        [&] { return boxes.seen().size() > boxesBefore && IsWindowEnabled(按钮3); }, 60000);
    EXPECT_TRUE(ended);
    std::multiset<int> media;
    const auto entries = site.log().entries();
    for (std::size_t i = requestsBefore; i < entries.size(); ++i)
      if (entries[i].kind == RequestKind::media) media.insert(entries[i].mvId);
    return {media, ended ? boxes.seen().back().text : std::string()};
  }

  std::wstring wideFolder() const { return testsupport::widen(mvFolder()); }
  std::vector<std::wstring> files() const { return testsupport::wideFolderEntries(wideFolder()); }
  std::string fileOf(int id) const {
    return testsupport::readWideFile(wideFolder() + L"\\" + titleFileName(id));
  }

  void expectWholeFiles(const std::vector<int>& ids) const {
    for (int id : ids) EXPECT_EQ(fileOf(id), mediaOf(id)) << id;
  }
};

std::vector<int> playlistIds() { return demoListIds(kPlaylist); }

TEST_F(DownloadRecordTest, ReRunsFetchOnlyWhatIsNewOrMissingUnderTheirOwnNames) {
  const std::vector<int> first = playlistIds();
  ASSERT_EQ(first.size(), 5u);
  parsePlaylist();
  auto [media, box] = downloadAll();
  EXPECT_EQ(media, std::multiset<int>(first.begin(), first.end()));
  EXPECT_EQ(box, "下载完毕!");  // nothing was there yet: no counts
  EXPECT_EQ(files().size(), 5u);
  expectWholeFiles(first);
  for (const auto& [id, status] : statusById()) EXPECT_EQ(status, downloadedText) << id;

  // The playlist grows by two; the program starts again and reads its record.
  SiteKnobs knobs = site.knobs();
  knobs.growPlaylists = true;
  site.setKnobs(knobs);
  const std::vector<int> grown = grownPlaylist(*findDemoPlaylist("/playlist/4")).ids;
  ASSERT_EQ(grown.size(), 7u);
  const std::multiset<int> added(grown.begin() + 5, grown.end());
  restart();
  const std::size_t parseStart = site.log().entries().size();
  parsePlaylist();
  std::map<int, std::string> expected;
  for (int id : grown) expected[id] = added.count(id) ? "" : downloadedText;
  EXPECT_EQ(statusById(), expected);
  std::tie(media, box) = downloadAll();
  EXPECT_EQ(media, added);
  EXPECT_EQ(box, "下载完毕!\n新下载 2 个，已有 5 个");
  const std::vector<std::wstring> seven = files();
  EXPECT_EQ(seven.size(), 7u);
  for (const std::wstring& name : seven) EXPECT_EQ(name.find(L" (2)"), std::wstring::npos);
  expectWholeFiles(grown);
  // The re-parse asked for the playlist and each MV's video info again, and for no media.
  int playlistRequests = 0, infoRequests = 0;
  const auto entries = site.log().entries();
  for (std::size_t i = parseStart; i < entries.size(); ++i) {
    playlistRequests += entries[i].kind == RequestKind::playlist;
    infoRequests += entries[i].kind == RequestKind::videoInfo;
  }
  EXPECT_EQ(playlistRequests, 1);
  EXPECT_EQ(infoRequests, 7);

  // One file deleted, another cut short: the next run fetches exactly those two, under their own
  // names, the cut one replaced whole.
  const int deleted = grown[1], cut = grown[3];
  ASSERT_TRUE(DeleteFileW((wideFolder() + L"\\" + titleFileName(deleted)).c_str()));
  writeWideFile(wideFolder() + L"\\" + titleFileName(cut), mediaOf(cut).substr(0, kMediaSize / 2));
  restart();
  parsePlaylist();
  for (int id : grown) expected[id] = id == deleted || id == cut ? "" : downloadedText;
  EXPECT_EQ(statusById(), expected);
  std::tie(media, box) = downloadAll();
  EXPECT_EQ(media, (std::multiset<int>{deleted, cut}));
  EXPECT_EQ(box, "下载完毕!\n新下载 2 个，已有 5 个");
  EXPECT_EQ(files(), seven);
  expectWholeFiles(grown);
  for (int id : grown) expected[id] = downloadedText;
  EXPECT_EQ(statusById(), expected);

  // Everything there: the run fetches nothing and says so.
  std::tie(media, box) = downloadAll();
  EXPECT_TRUE(media.empty());
  EXPECT_EQ(box, "下载完毕!\n新下载 0 个，已有 7 个");
}

// A record as a crash or a user may leave it: foreign lines, a name that would leave the mv folder,
// a line whose file is gone, a torn last line. Only the line whose file is there with its length
// counts; the gone one is fetched under its recorded name; new lines never glue onto the torn one.
TEST_F(DownloadRecordTest, TornForeignAndGoneLinesOfTheRecord) {
  const std::vector<int> ids = playlistIds();  // 1014, 1015, 1016, 1017, 1012
  ASSERT_EQ(ids.size(), 5u);
  const int present = ids[4], gone = ids[0], escaping = ids[1], torn = ids[2];
  const auto line = [](int id, unsigned long long length, const std::string& name) {
    return std::to_string(id) + "\t" + bestCaptionUtf8(id) + "\t" + std::to_string(length) +
           "\t\"m\"\t" + name + "\t2026-12-01 08:00:00";
  };
  const std::string oldName = reinterpret_cast<const char*>(u8"旧的名字.flv");
  const std::string record = "notes of the user\r\n" + std::string("1\t2\t3\n") + "\n" +
                             line(present, kMediaSize, toolTitle(*findDemoMv(present)) + ".flv") +
                             "\r\n" + line(gone, kMediaSize, oldName) + "\n" +
                             line(escaping, kMediaSize, "..\\outside.flv") + "\n" +
                             line(torn, kMediaSize, toolTitle(*findDemoMv(torn)) + ".flv");
  ensureFolder(mvFolder());
  writeWideFile(downloadRecordPath(), record);
  writeWideFile(wideFolder() + L"\\" + titleFileName(present), mediaOf(present));
  restart();
  parsePlaylist();
  std::map<int, std::string> expected;
  for (int id : ids) expected[id] = id == present ? downloadedText : "";
  EXPECT_EQ(statusById(), expected);

  auto [media, box] = downloadAll();
  std::multiset<int> fetched(ids.begin(), ids.end());
  fetched.erase(present);
  EXPECT_EQ(media, fetched);
  EXPECT_EQ(box, "下载完毕!\n新下载 4 个，已有 1 个");
  EXPECT_EQ(testsupport::readWideFile(wideFolder() + L"\\" + utf8ToWide(oldName)), mediaOf(gone));
  EXPECT_TRUE(fileOf(gone).empty());  // not also under its title
  for (int id : {escaping, torn, ids[3]}) EXPECT_EQ(fileOf(id), mediaOf(id)) << id;
  EXPECT_EQ(files().size(), 5u);
  EXPECT_TRUE(
      testsupport::readWideFile(testsupport::widen(programFolder()) + L"\\outside.flv").empty());

  // What was written is read back whole at the next start; the torn line stayed as it was.
  const std::string after = testsupport::readWideFile(downloadRecordPath());
  EXPECT_EQ(after.rfind(record, 0), 0u);
  EXPECT_EQ(after[record.size()], '\n');
  restart();
  parsePlaylist();
  for (int id : ids) expected[id] = downloadedText;
  EXPECT_EQ(statusById(), expected);
}

// A double-click on a row already there asks first; 否 (the default) fetches nothing, 是 fetches it
// again under the next free name.
TEST_F(DownloadRecordTest, ASingleRowAlreadyThereIsAskedAbout) {
  setCurrentPage(0);
  ASSERT_TRUE(parse(mvAddress(ids::tiny)));
  doubleClickRow(0);
  ASSERT_TRUE(waitForRunEnd());
  EXPECT_EQ(listCell(超级列表框2, 0, statusColumn), downloadedText);
  EXPECT_EQ(listCell(超级列表框2, 1, statusColumn), "");

  // Parsed again, the row says so at once.
  ASSERT_TRUE(parse(mvAddress(ids::tiny)));
  EXPECT_EQ(listCell(超级列表框2, 0, statusColumn), downloadedText);
  const std::size_t requestsBefore = site.log().entries().size();
  const std::size_t boxesBefore = boxes.seen().size();
  boxes.answer(downloadAgainQuestion, IDNO);
  doubleClickRow(0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.seen().size() > boxesBefore; }, 10000));
  testsupport::pumpFor(500);
  ASSERT_EQ(boxes.seen().size(), boxesBefore + 1);
  EXPECT_EQ(boxes.seen().back().text, downloadAgainQuestion);
  EXPECT_EQ(site.log().entries().size(), requestsBefore);
  EXPECT_EQ(testsupport::folderEntries(mvFolder()), std::vector<std::string>{"小样 4KB.flv"});

  boxes.answer(downloadAgainQuestion, IDYES);
  doubleClickRow(0);
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return boxes.seen().size() > boxesBefore + 2 && IsWindowEnabled(按钮3); }, 30000));
  EXPECT_EQ(boxes.seen().back().text, "下载完毕!");
  EXPECT_EQ(testsupport::folderEntries(mvFolder()),
            (std::vector<std::string>{"小样 4KB (2).flv", "小样 4KB.flv"}));
}

// The record's reading, line by line: which lines count and which are left out.
TEST(DownloadRecordText, KeepsWellFormedLinesOnly) {
  const std::string valid = "7\tq\t12\t\"e\"\tname.flv\t2026-12-01 08:00:00";
  struct Case {
    const char* what;
    std::string text;
    std::size_t kept;
  };
  const Case cases[] = {
      {"a line", valid + "\n", 1},
      {"CR LF", valid + "\r\n", 1},
      {"torn last line", valid, 0},
      {"torn after a good one", valid + "\n8\tq\t1\t\tx.flv\t2026", 1},
      {"comment", "# " + valid + "\n", 0},
      {"five fields", "7\tq\t12\tname.flv\t2026\n", 0},
      {"seven fields", valid + "\tmore\n", 0},
      {"length not a number", "7\tq\t12a\t\tname.flv\tt\n", 0},
      {"negative length", "7\tq\t-1\t\tname.flv\tt\n", 0},
      {"empty id", "\tq\t12\t\tname.flv\tt\n", 0},
      {"name with a folder", "7\tq\t12\t\tsub\\name.flv\tt\n", 0},
      {"name with a slash", "7\tq\t12\t\t../name.flv\tt\n", 0},
      {"name with a drive", "7\tq\t12\t\tC:name.flv\tt\n", 0},
      {"dots", "7\tq\t12\t\t..\tt\n", 0},
      {"later line of the same key", valid + "\n7\tq\t99\t\tother.flv\tt\n", 1},
      {"binary junk", std::string("\0\xff\xfe\t\t\t\t\t\n", 9), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(loadDownloadRecordText(c.text), c.kept);
  }
  loadDownloadRecordText(valid + "\n7\tq\t99\t\tother.flv\tt\n");
  const auto recorded = recordedDownload({.videoId = "7", .quality = "q"});
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->length, 99);
  EXPECT_EQ(recorded->fileName, "other.flv");
  EXPECT_FALSE(recordedDownload({.videoId = "7", .quality = "r"}));
  // An editor's byte-order mark before the first line is not part of its video id.
  loadDownloadRecordText("\xEF\xBB\xBF" + valid + "\n");
  EXPECT_TRUE(recordedDownload({.videoId = "7", .quality = "q"}));
  loadDownloadRecordText({});
}

}  // namespace

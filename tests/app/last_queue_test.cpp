// A queue outlives the process: the program killed during a batch's first video asks at its next
// start whether to go on, and 是 finishes every video, the first from its partial file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/download_queue.h"
#include "app/links_file.h"
#include "program_process.h"
#include "site/demo_site.h"
#include "site/media.h"
#include "site/pages.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;

namespace {

constexpr unsigned long long videoSize = 512 * 1024;

// Waits for the program's box, checks it asks about `left` videos and answers with `button`.
void answer(const ProgramProcess& program, int left, int button = IDYES) {
  HWND box = nullptr;
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return (box = programMessageBox(program.threadId())); }, 10000))
      << "no question at the start";
  char text[256] = {};
  GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
  EXPECT_EQ(std::string(text), lastQueueQuestion(left));
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
}

// Leaves `queue` in the program's links file, as a run that ended before them leaves it; returns
// the file's path.
// Every video of the site is videoSize bytes long and comes at 160 KB/s: a run is still under way
// when the test acts on it.
void sendVideosSlowly(DemoSite& site) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 160 * 1024;
  knobs.mediaSizeOverride = videoSize;
  site.setKnobs(knobs);
}

std::string leaveInLinksFile(const ProgramProcess& program, const std::vector<MvRecord>& queue) {
  const std::string linksFile = program.folder.file("下载链接.txt");
  EXPECT_TRUE(WritePrivateProfileStringA("qorvandu", "下载文件地址路径", linksFile.c_str(),
                                         program.folder.file("qorvandu.ini").c_str()));
  EXPECT_TRUE(testsupport::writeFile(linksFile, linksFileText(queue)));
  return linksFile;
}

TEST(LastQueue, ABatchKilledDuringItsFirstVideoIsAskedAboutAndFinishedAtTheNextStart) {
  DemoSite site;
  ASSERT_TRUE(site.start());
  sendVideosSlowly(site);
  struct Video {
    const char* title;
    int id;
    LinkKind kind;
  };
  const Video videos[] = {{"一", ids::plain, LinkKind::hc},
                          {"二", ids::tiny, LinkKind::he},
                          {"三", ids::onlyFlv, LinkKind::flv}};
  std::vector<MvRecord> queue;
  for (const Video& video : videos) {
    queue.push_back({.videoId = std::to_string(video.id),
                     .quality = "超清",
                     .link = mediaLink(video.id, video.kind, defaultMediaDomain, site.port()),
                     .page = site.url("/video/" + std::to_string(video.id)),
                     .title = MvTitle(video.title)});
  }

  // A first start with nothing left asks nothing; the batch is then left as a run leaves it.
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr);
  testsupport::pumpFor(500);
  EXPECT_EQ(programMessageBox(program.threadId()), nullptr);
  const std::string mv = program.folder.file("mv");
  const std::string written = linksFileText(queue);
  const std::string linksFile = leaveInLinksFile(program, queue);

  // The batch starts and is killed during its first video.
  ASSERT_TRUE(program.killAndStartAgain());
  answer(program, 3);
  // Killed once some of it is known to be on the disk (the resume record says how much).
  const auto onDisk = [&] {
    const std::string record = testsupport::readFile(mv + "\\一.flv.resume");
    const std::size_t at = record.find("ondisk=");
    return at == std::string::npos ? 0ull : std::stoull(record.substr(at + 7));
  };
  ASSERT_TRUE(testsupport::waitUntil([&] { return onDisk() > 0; }, 15000));
  const unsigned long long flushed = onDisk();
  const ULONGLONG killed = GetTickCount64();
  ASSERT_TRUE(program.killAndStartAgain());
  const std::size_t part = testsupport::readFile(mv + "\\一.flv.part").size();
  ASSERT_GT(part, 0u);
  EXPECT_EQ(testsupport::readFile(linksFile), written) << "all three are still missing";

  answer(program, 3);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return testsupport::fileExists(mv + "\\三.flv"); }, 30000));
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return testsupport::readFile(linksFile).empty(); }, 5000));
  std::vector<std::string> names = {"一.flv", "二.flv", "三.flv"};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(testsupport::folderEntries(mv), names) << "each video once, under its own name";
  for (const Video& video : videos) {
    EXPECT_EQ(testsupport::readFile(mv + "\\" + video.title + ".flv"),
              mediaBytes(video.id, video.kind, 0, static_cast<std::size_t>(videoSize)))
        << video.title;
  }
  std::vector<SiteLogEntry> media;
  // The requests of the new start (the killed one's request is logged when the site notices).
  for (const SiteLogEntry& entry : site.log().entries()) {
    if (entry.kind == RequestKind::media && entry.startMs >= killed) media.push_back(entry);
  }
  ASSERT_EQ(media.size(), 3u);
  EXPECT_EQ(media[0].mvId, ids::plain);
  // The range goes on where the partial file's bytes known to be on the disk end.
  ASSERT_EQ(media[0].range.rfind("bytes=", 0), 0u) << media[0].range;
  const unsigned long long from = std::stoull(media[0].range.substr(6));
  EXPECT_GE(from, flushed);
  EXPECT_LE(from, part);
  EXPECT_TRUE(media[1].range.empty() && media[2].range.empty());
}

TEST(LastQueue, NoEmptiesTheLinksFileAndFetchesNothing) {
  DemoSite site;
  ASSERT_TRUE(site.start());
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr);
  const MvRecord left{.videoId = std::to_string(ids::tiny),
                      .quality = "高清",
                      .link = mediaLink(ids::tiny, LinkKind::he, defaultMediaDomain, site.port()),
                      .page = site.url("/video/1010"),
                      .title = MvTitle("小样")};
  const std::string linksFile = leaveInLinksFile(program, {left, left});
  ASSERT_TRUE(program.killAndStartAgain());
  answer(program, 2, IDNO);
  EXPECT_TRUE(
      testsupport::waitUntil([&] { return testsupport::readFile(linksFile).empty(); }, 5000));
  testsupport::pumpFor(1000);
  EXPECT_TRUE(site.log().entries().empty());
  // Asked once: the next start has nothing to ask about.
  ASSERT_TRUE(program.killAndStartAgain());
  testsupport::pumpFor(1000);
  EXPECT_EQ(programMessageBox(program.threadId()), nullptr);
}

// The program paused in the middle of a video has nothing to wait for: closing it ends it.
TEST(LastQueue, ClosingTheWindowWhilePausedEndsTheProgram) {
  DemoSite site;
  ASSERT_TRUE(site.start());
  sendVideosSlowly(site);
  ProgramProcess program;
  ASSERT_NE(program.window, nullptr);
  const MvRecord left{.videoId = std::to_string(ids::plain),
                      .quality = "普清",
                      .link = mediaLink(ids::plain, LinkKind::hc, defaultMediaDomain, site.port()),
                      .page = site.url("/video/1012"),
                      .title = MvTitle("暂停中")};
  const std::string linksFile = leaveInLinksFile(program, {left});
  ASSERT_TRUE(program.killAndStartAgain());
  answer(program, 1);
  const std::string part = program.folder.file("mv") + "\\暂停中.flv.part";
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return testsupport::readFile(part).size() >= 64 * 1024; }, 15000));
  const HWND pause = findVisibleChild(program.window, "Button", "暂停");
  ASSERT_NE(pause, nullptr);
  PostMessageA(pause, BM_CLICK, 0, 0);
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return findVisibleChild(program.window, "Button", "继续") != nullptr; }, 5000));
  const ULONGLONG closedAt = GetTickCount64();
  PostMessageA(program.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.waitForExit(20000), 0u) << "the paused program did not end cleanly";
  std::printf("[ figure   ] a paused program ended %llu ms after the close\n",
              GetTickCount64() - closedAt);
  // The video stays for a later start.
  EXPECT_EQ(testsupport::readFile(linksFile), linksFileText({left}));
  EXPECT_GT(testsupport::readFile(part).size(), 0u);
}

}  // namespace

// Faults that lost a user's bytes, reported a failure as success or held the queue, each against
// the demo site or with real files held open by another handle: another writer's partial file, two
// sources of one name, a complete partial file, bytes the disk never got, a cut chunked answer,
// ranges handed out in pieces, a range of another version, and a stalled transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "download/partial_download.h"
#include "download_manager_fixture.h"
#include "support/wait.h"
#include "text/encoding.h"
#include "text/thread_start.h"

using namespace demosite;
using dltest::rangeFrom;
using dltest::writeBytes;

namespace {

// A handle on a file as another program holds it.
KernelHandle holdFile(const std::string& path, DWORD access, DWORD share) {
  return KernelHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::vector<std::string> rangesOf(const std::vector<SiteLogEntry>& entries) {
  std::vector<std::string> ranges;
  for (const SiteLogEntry& entry : entries) ranges.push_back(entry.range);
  return ranges;
}

}  // namespace

// Fault 1: a partial file another writer holds is that writer's: the task fails with its own
// reason and deletes nothing, so the other writer's download survives.
TEST_F(DownloadManagerTest, APartialFileHeldByAnotherWriterIsNeverDeleted) {
  const std::string source = media(ids::plain, LinkKind::hc);
  const long long size = sizeOf(ids::plain, LinkKind::hc);
  const std::string good = expectedBytes(ids::plain, LinkKind::hc);
  const std::string target = folder.file("占用.flv");
  writeBytes(target + ".part", good.substr(0, 1000));
  const std::string record = resumeRecordText(
      {source, mediaEtag(ids::plain, LinkKind::hc, static_cast<unsigned long long>(size), 0),
       size});
  writeBytes(target + ".resume", record);
  {
    // As another transfer holds its partial file: writing, others may read or delete it.
    const KernelHandle other =
        holdFile(target + ".part", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE);
    ASSERT_TRUE(other);
    const DownloadOutcome outcome = runTask(taskFor(source, target));
    EXPECT_EQ(outcome.result, DownloadResult::cannotCreateFile);
    EXPECT_EQ(outcome.detail, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(downloadResultText(outcome), "文件正被占用");
  }
  EXPECT_TRUE(dltest::readFile(target + ".part") == good.substr(0, 1000));
  EXPECT_TRUE(dltest::readFile(target + ".resume") == record);
  EXPECT_TRUE(mediaRequests().empty());
}

// Fault 2: two videos whose titles make one name: the second never truncates the first one's
// partial file, it takes the next free name; the first continues its own afterwards.
TEST_F(DownloadManagerTest, TwoSourcesOfOneNameNeverShareAPartialFile) {
  manager.setRetryDelays({});
  useFault("media:1012=cut-at-0.4x1");
  const std::string target = folder.file("同名.flv");
  const std::string first = media(ids::plain, LinkKind::hd);
  ASSERT_EQ(runTask(taskFor(first, target)).result, DownloadResult::cutShort);
  const std::string partial = dltest::readFile(target + ".part");
  ASSERT_GT(partial.size(), 0u);

  const DownloadOutcome second = runTask(taskFor(media(ids::tiny, LinkKind::he), target));
  EXPECT_EQ(second.result, DownloadResult::ok);
  EXPECT_EQ(second.path, folder.file("同名 (2).flv"));
  EXPECT_TRUE(dltest::readFile(folder.file("同名 (2).flv")) ==
              expectedBytes(ids::tiny, LinkKind::he));
  EXPECT_TRUE(dltest::readFile(target + ".part") == partial);

  site.log().clear();
  EXPECT_EQ(runTask(taskFor(first, target)).result, DownloadResult::ok);
  EXPECT_TRUE(dltest::readFile(target) == expectedBytes(ids::plain, LinkKind::hd));
  EXPECT_EQ(rangesOf(mediaRequests()), std::vector<std::string>{rangeFrom(partial.size())});
}

// Fault 3: a partial file that already holds the whole file is finished without its body being
// fetched again; a rename refused while a scanner holds the file is retried, and when it stays
// refused the task fails keeping the complete file.
TEST_F(DownloadManagerTest, ACompletePartialFileIsFinishedWithoutFetchingItsBodyAgain) {
  const std::string source = media(ids::plain, LinkKind::hc);
  const long long size = sizeOf(ids::plain, LinkKind::hc);
  const std::string good = expectedBytes(ids::plain, LinkKind::hc);
  const std::string record = resumeRecordText(
      {source, mediaEtag(ids::plain, LinkKind::hc, static_cast<unsigned long long>(size), 0),
       size});
  const std::string target = folder.file("完整.flv");
  struct Case {
    std::string name;
    DWORD holdMs;  // how long a scanner holds the partial file (0: not at all, -1: throughout)
    DownloadResult result;
  };
  const std::vector<Case> cases = {
      {"nobody holds it", 0, DownloadResult::ok},
      {"a scanner lets go after a moment", 300, DownloadResult::ok},
      {"a scanner never lets go", INFINITE, DownloadResult::writeFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    site.log().clear();
    writeBytes(target + ".part", good);
    writeBytes(target + ".resume", record);
    // A scanner reads and lets others read and write, but not rename.
    KernelHandle scanner;
    if (c.holdMs)
      scanner = holdFile(target + ".part", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    std::thread letGo;
    if (c.holdMs != INFINITE && c.holdMs) {
      letGo = std::thread([&scanner, &c] {
        Sleep(c.holdMs);
        scanner.reset();
      });
    }
    const DownloadOutcome outcome = runTask(taskFor(source, target));
    if (letGo.joinable()) letGo.join();
    scanner.reset();
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(bytesServed(mediaRequests()), 0u) << "the body came again";
    if (c.result == DownloadResult::ok) {
      EXPECT_TRUE(dltest::readFile(target) == good);
      EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"完整.flv"});
      DeleteFileA(target.c_str());
    } else {
      EXPECT_TRUE(dltest::readFile(target + ".part") == good);
      EXPECT_TRUE(dltest::fileExists(target + ".resume"));
      EXPECT_FALSE(dltest::fileExists(target));
    }
  }
}

// Fault 4: the record keeps the length known to be on disk; bytes past it (a power cut leaves the
// file longer than what reached the disk) are never kept.
TEST_F(DownloadManagerTest, AResumeStartsFromTheLengthKnownToBeOnDisk) {
  const std::string source = media(ids::plain, LinkKind::hc);
  const long long size = sizeOf(ids::plain, LinkKind::hc);
  const std::string good = expectedBytes(ids::plain, LinkKind::hc);
  const std::string target = folder.file("断电.flv");
  writeBytes(target + ".part", good.substr(0, 1000) + std::string(1000, '\0'));
  writeBytes(
      target + ".resume",
      resumeRecordText(
          {source, mediaEtag(ids::plain, LinkKind::hc, static_cast<unsigned long long>(size), 0),
           size}) +
          "ondisk=1000\r\n");
  EXPECT_EQ(runTask(taskFor(source, target)).result, DownloadResult::ok);
  EXPECT_TRUE(dltest::readFile(target) == good);
  EXPECT_EQ(rangesOf(mediaRequests()), std::vector<std::string>{rangeFrom(1000)});

  // A cut transfer leaves its bytes flushed and the record saying so.
  manager.setRetryDelays({});
  useFault("media=cut-at-0.4x1");
  const std::string cut = folder.file("切断.flv");
  EXPECT_EQ(runTask(taskFor(source, cut)).result, DownloadResult::cutShort);
  const std::string partial = dltest::readFile(cut + ".part");
  ASSERT_GT(partial.size(), 0u);
  EXPECT_NE(
      dltest::readFile(cut + ".resume").find("ondisk=" + std::to_string(partial.size()) + "\r\n"),
      std::string::npos);
}

// The flushes of a long transfer run behind it (or in its own time when no thread can be had): the
// record names a length only after it, and a transfer started again owns its record at once, never
// overwritten by a flush of the bytes it replaced.
TEST_F(DownloadManagerTest, FlushesBehindATransferNeverVouchForBytesOfAnother) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "no flush thread" : "flush thread");
    if (refused) refuseThreadStartsForTest(ThreadRole::fileFlush, 1);
    const std::string target = folder.file(refused ? "自己刷盘.flv" : "后台刷盘.flv");
    const auto record = [&] { return parseResumeRecord(dltest::readFile(target + ".resume")); };
    {
      PartialDownload file(gbkToWide(target));
      ASSERT_TRUE(file.startAgain(ResumeRecord{"http://a/1.flv", "\"one\"", 64 << 20}));
      const std::string piece(256 << 10, 'a');
      for (int i = 0; i < 36; ++i) ASSERT_TRUE(file.append(piece.data(), piece.size()));
      // Past 8 MB: a flush was asked for; its record comes once the bytes are on the disk.
      ASSERT_TRUE(testsupport::waitUntil(
          [&] { return record() && record()->onDisk >= flushIntervalBytes; }, 10000));
      EXPECT_LE(record()->onDisk, file.length());
      ASSERT_TRUE(file.startAgain(ResumeRecord{"http://a/1.flv", "\"two\"", 1000}));
      ASSERT_TRUE(file.append("0123456789", 10));
      file.secure();
      ASSERT_TRUE(record());
      EXPECT_EQ(record()->validator, "\"two\"");
      EXPECT_EQ(record()->onDisk, 10);
    }
    EXPECT_EQ(dltest::readFile(target + ".part"), "0123456789");
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->validator, "\"two\"");
    EXPECT_EQ(record()->onDisk, 10);
  }
}

// The record's length on disk is a line an older program skips: its records still read, and it
// reads ours.
TEST(ResumeRecord, KeepsTheLengthOnDiskAndReadsRecordsWithoutIt) {
  const ResumeRecord old{"http://a/m/1/1.flv", "\"m1-1-9-v0\"", 9000};
  const auto read = parseResumeRecord(resumeRecordText(old));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->onDisk, -1);
  ResumeRecord now = old;
  now.onDisk = 4096;
  const std::string text = resumeRecordText(now);
  EXPECT_EQ(text, resumeRecordText(old) + "ondisk=4096\r\n");
  const auto back = parseResumeRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->onDisk, 4096);
  EXPECT_EQ(back->total, 9000);
  EXPECT_FALSE(parseResumeRecord(resumeRecordText(old) + "ondisk=x\r\n"));
}

// Fault 5: an answer in chunks cut part-way is no finished file: the cut is found and the rest
// fetched with a range; a whole chunked answer is confirmed without its body coming again.
TEST_F(DownloadManagerTest, AChunkedAnswerCutPartWayIsContinuedNotReportedDone) {
  const long long size = sizeOf(ids::plain, LinkKind::hd);
  struct Case {
    std::string fault;
    std::vector<std::string> ranges;
  };
  const std::vector<Case> cases = {
      {"media=chunked-cut-5000x1", {"", rangeFrom(5000)}},
      {"media=chunkedx1", {"", rangeFrom(size)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    useFault(c.fault);
    site.log().clear();
    const std::string target = folder.file("分块.flv");
    EXPECT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result, DownloadResult::ok);
    EXPECT_TRUE(dltest::readFile(target) == expectedBytes(ids::plain, LinkKind::hd));
    EXPECT_EQ(rangesOf(mediaRequests()), c.ranges);
    DeleteFileA(target.c_str());
  }
}

// Fault 6: a site that hands out a big file in pieces (206 answers ending before the file does)
// makes progress with each piece: the next one is asked for at once and no retry is used up.
TEST_F(DownloadManagerTest, RangesAnsweredInPiecesAreProgressNotCuts) {
  const long long size = sizeOf(ids::plain, LinkKind::hd);
  SiteKnobs knobs;
  knobs.rangePieceBytes = static_cast<unsigned long long>(size / 10);
  knobs.faults = {*parseFaultRule("media=cut-at-0.05x1")};
  site.setKnobs(knobs);
  manager.setRetryDelays({10, 10});
  const std::string target = folder.file("分段.flv");
  EXPECT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result, DownloadResult::ok);
  EXPECT_TRUE(dltest::readFile(target) == expectedBytes(ids::plain, LinkKind::hd));
  const auto requests = mediaRequests();
  EXPECT_GE(requests.size(), 11u);
  EXPECT_LE(bytesServed(requests), static_cast<unsigned long long>(size));
}

// Fault 7: a server that ignores If-Range answers a range of a changed file of the same size: the
// 206 carries another validator, so it is dropped and the new file fetched whole.
TEST_F(DownloadManagerTest, ARangeOfAnotherVersionIsDroppedNotAppended) {
  manager.setRetryDelays({});
  useFault("media=cut-at-0.4x1");
  const std::string target = folder.file("另一版.flv");
  ASSERT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result,
            DownloadResult::cutShort);
  const std::string partial = dltest::readFile(target + ".part");
  SiteKnobs knobs;
  knobs.mediaVersion = 1;
  knobs.ignoreIfRange = true;
  site.setKnobs(knobs);
  site.log().clear();
  EXPECT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result, DownloadResult::ok);
  EXPECT_TRUE(dltest::readFile(target) == expectedBytes(ids::plain, LinkKind::hd, 1));
  EXPECT_EQ(rangesOf(mediaRequests()), (std::vector<std::string>{rangeFrom(partial.size()), ""}));
}

// Fault 9: a server that sends a byte every few seconds (inside the receive time-out) no longer
// holds the queue: under the set amount within the set time ends the attempt, and the retry
// continues with a range.
TEST_F(DownloadManagerTest, AStalledTransferEndsAndContinuesWithARange) {
  useFault("media=drip-300x1");
  DownloadTask task = taskFor(media(ids::tiny, LinkKind::he), folder.file("停滞.flv"));
  task.stallBytes = 1024;
  task.stallWindowMs = 1000;
  const DownloadOutcome outcome = runTask(task, 20000);
  EXPECT_EQ(outcome.result, DownloadResult::ok);
  EXPECT_TRUE(dltest::readFile(folder.file("停滞.flv")) == expectedBytes(ids::tiny, LinkKind::he));
  // The stalled request is logged when the site notices the client has gone.
  testsupport::waitUntil([&] { return mediaRequests().size() >= 2; }, 5000);
  auto requests = mediaRequests();
  std::sort(requests.begin(), requests.end(),
            [](const SiteLogEntry& a, const SiteLogEntry& b) { return a.startMs < b.startMs; });
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].range, "");
  EXPECT_LT(requests[0].bodyBytes, 1024u);
  EXPECT_EQ(requests[1].range, rangeFrom(requests[0].bodyBytes));
}

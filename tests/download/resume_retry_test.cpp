// Transfers that survive faults, against the demo site: a cut transfer continued with a range, the
// retries of transient failures, a changed file fetched again from zero, partial files the site
// will not continue, and a stop during the wait before a retry.
#include <gtest/gtest.h>

#include "download/partial_download.h"
#include "download_manager_fixture.h"

using namespace demosite;

namespace {

std::string rangeFrom(unsigned long long start) { return "bytes=" + std::to_string(start) + "-"; }

void writeBytes(const std::string& path, const std::string& bytes) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

// The first transfer is cut at 40%: the retry asks for the rest with a range and appends it, so
// the bytes before the cut are fetched once and the file ends byte-exact.
TEST_F(DownloadManagerTest, ATransferCutAtFortyPercentContinuesWithARangeAndEndsByteExact) {
  useFault("media:1001=cut-at-0.4x1");
  const std::string target = folder.file("续传.flv");
  const long long size = sizeOf(ids::allKinds, LinkKind::hd);
  const DownloadOutcome outcome = runTask(taskFor(media(ids::allKinds, LinkKind::hd), target));
  EXPECT_EQ(outcome.result, DownloadResult::ok);
  EXPECT_EQ(outcome.bytes, size);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::allKinds, LinkKind::hd));
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"续传.flv"});

  const auto requests = mediaRequests();
  ASSERT_EQ(requests.size(), 2u);
  const unsigned long long cut = static_cast<unsigned long long>(size * 0.4);
  EXPECT_EQ(requests[0].range, "");
  EXPECT_EQ(requests[0].status, 200);
  EXPECT_EQ(requests[0].bodyBytes, cut);
  EXPECT_EQ(requests[1].range, rangeFrom(cut));
  EXPECT_EQ(requests[1].status, 206);
  EXPECT_LE(bytesServed(requests), static_cast<unsigned long long>(size * 1.05));
  // Every byte counted once by the speed, and the total announced as the whole file's.
  EXPECT_EQ(manager.speed(), size);
  for (const dltest::Event& event : recorder.events()) {
    if (event.code == downloadEvent::totalKnown) {
      EXPECT_EQ(event.a3, size);
    }
  }
}

// Transient answers are retried within the task, permanent ones end it after one request.
TEST_F(DownloadManagerTest, TransientAnswersAreRetriedAndPermanentOnesEndAtOnce) {
  struct Case {
    std::string name;
    std::vector<std::string> faults;
    int requests;
    DownloadResult result;
  };
  const std::vector<Case> cases = {
      {"two 503 then success", {"media=503x2"}, 3, DownloadResult::ok},
      {"refused twice", {"media=refusex2"}, 3, DownloadResult::ok},
      {"a 500 then a cut at half", {"media=500x1", "media=cut-at-0.5x1"}, 3, DownloadResult::ok},
      {"404", {"media=404"}, 1, DownloadResult::httpError},
      {"503 every time", {"media=503"}, 6, DownloadResult::httpError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useFaults(c.faults);
    site.log().clear();
    const std::string target = folder.file(c.name + ".flv");
    const DownloadOutcome outcome = runTask(taskFor(media(ids::plain, LinkKind::hd), target));
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(mediaRequests().size(), static_cast<std::size_t>(c.requests));
    if (c.result == DownloadResult::ok) {
      EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::plain, LinkKind::hd));
      EXPECT_LE(bytesServed(mediaRequests()),
                static_cast<unsigned long long>(sizeOf(ids::plain, LinkKind::hd)));
    } else {
      // Failed as before: told with its reason, nothing left behind.
      EXPECT_FALSE(downloadResultText(outcome).empty());
      EXPECT_FALSE(dltest::fileExists(target));
      EXPECT_FALSE(dltest::fileExists(target + ".part"));
    }
  }
}

// A Retry-After of a second replaces a long wait of the schedule.
TEST_F(DownloadManagerTest, ARetryAfterOfAFewSecondsIsHonouredInsteadOfTheSchedule) {
  manager.setRetryDelays({30000});
  useFault("media=503-retry-after-1x1");
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(runTask(taskFor(media(ids::tiny, LinkKind::he), folder.file("a.flv"))).result,
            DownloadResult::ok);
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_GE(took, 900u);
  EXPECT_LT(took, 15000u);
  EXPECT_EQ(mediaRequests().size(), 2u);
}

// The site changed the file between the cut and the next task: its If-Range no longer matches, the
// site answers the whole new file and the partial file starts again from zero: never a mix.
TEST_F(DownloadManagerTest, AChangedFileIsFetchedAgainFromZero) {
  manager.setRetryDelays({});
  useFault("media=cut-at-0.4x1");
  const std::string target = folder.file("变了.flv");
  EXPECT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result,
            DownloadResult::cutShort);
  const std::string before = dltest::readFile(target + ".part");
  ASSERT_GT(before.size(), 0u);
  EXPECT_NE(dltest::readFile(target + ".resume").find("validator=\"m1012-2-"), std::string::npos);

  SiteKnobs knobs;
  knobs.mediaVersion = 1;
  site.setKnobs(knobs);
  site.log().clear();
  EXPECT_EQ(runTask(taskFor(media(ids::plain, LinkKind::hd), target)).result, DownloadResult::ok);
  const std::string changed = expectedBytes(ids::plain, LinkKind::hd, 1);
  ASSERT_NE(changed, expectedBytes(ids::plain, LinkKind::hd));
  EXPECT_EQ(dltest::readFile(target), changed);
  const auto requests = mediaRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].range, rangeFrom(before.size()));
  EXPECT_EQ(requests[0].status, 200);
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"变了.flv"});
}

// Partial files that must not be continued as they are: each ends with the site's exact file.
TEST_F(DownloadManagerTest, APartialFileTheSiteWillNotContinueStartsAgainFromZero) {
  const std::string source = media(ids::plain, LinkKind::hc);
  const long long size = sizeOf(ids::plain, LinkKind::hc);
  const std::string etag =
      mediaEtag(ids::plain, LinkKind::hc, static_cast<unsigned long long>(size), 0);
  const std::string good = expectedBytes(ids::plain, LinkKind::hc);
  struct Case {
    std::string name;
    std::string partial;  // bytes in the partial file
    std::optional<ResumeRecord> record;
    std::vector<std::string> ranges;  // of the media requests, in order
  };
  const std::vector<Case> cases = {
      {"a total that disagrees",
       good.substr(0, 1000),
       ResumeRecord{source, etag, size + 1},
       {rangeFrom(1000), ""}},
      {"past the end: 416",
       good + "xx",
       ResumeRecord{source, etag, size + 10},
       {rangeFrom(size + 2), ""}},
      {"another source", good.substr(0, 1000), ResumeRecord{source + "?other", etag, size}, {""}},
      {"no record", good.substr(0, 1000), std::nullopt, {""}},
      {"a cut record", good.substr(0, 1000), std::nullopt, {""}},
      {"bytes that are not the site's",
       std::string(1000, 'x'),
       ResumeRecord{source, etag, size},
       {rangeFrom(1000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    site.log().clear();
    const std::string target = folder.file("旧.flv");
    writeBytes(target + ".part", c.partial);
    if (c.record) writeBytes(target + ".resume", resumeRecordText(*c.record));
    if (c.name == "a cut record")
      writeBytes(target + ".resume", "qorvandu resume 1\r\nsource=" + source + "\r\nvalid");
    EXPECT_EQ(runTask(taskFor(source, target)).result, DownloadResult::ok);
    std::vector<std::string> ranges;
    for (const SiteLogEntry& entry : mediaRequests()) ranges.push_back(entry.range);
    EXPECT_EQ(ranges, c.ranges);
    if (c.name == "another source") {
      // Another video's partial file of the same name is never emptied: this one takes the next
      // name, and that one stays for its own source.
      const std::string next = folder.file("旧 (2).flv");
      EXPECT_TRUE(dltest::readFile(next) == good);
      EXPECT_TRUE(dltest::readFile(target + ".part") == c.partial);
      for (const std::string& file : {next, target + ".part", target + ".resume"})
        DeleteFileA(file.c_str());
      continue;
    }
    if (c.name == "bytes that are not the site's") {
      // Nothing on the wire can tell them from the site's: the validator vouches for the bytes
      // kept, so only the rest is fetched.
      EXPECT_EQ(dltest::readFile(target), std::string(1000, 'x') + good.substr(1000));
    } else {
      EXPECT_EQ(dltest::readFile(target), good);
    }
    EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"旧.flv"});
    DeleteFileA(target.c_str());
  }
}

// Closing the program while a task waits to retry ends the wait at once, keeps nothing running
// and tells nothing more; the wait is visible to the display meanwhile.
TEST_F(DownloadManagerTest, EndDuringTheWaitBeforeARetryStopsAtOnce) {
  manager.setRetryDelays({20000});
  useFault("media=503");
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::he), folder.file("等.flv"))));
  std::optional<RetryWait> wait;
  for (int i = 0; i < 1000 && !(wait = manager.retryWait()); ++i) Sleep(10);
  ASSERT_TRUE(wait);
  EXPECT_EQ(wait->retry, 1);
  EXPECT_EQ(wait->failure.result, DownloadResult::httpError);
  EXPECT_EQ(wait->failure.detail, 503);
  EXPECT_GT(wait->dueTick, GetTickCount64() + 15000);
  const ULONGLONG start = GetTickCount64();
  manager.end();
  EXPECT_LT(GetTickCount64() - start, 1000u);
  EXPECT_FALSE(manager.busy());
  EXPECT_EQ(recorder.count(downloadEvent::ended), 0);
  EXPECT_EQ(mediaRequests().size(), 1u);
  EXPECT_TRUE(dltest::folderEntries(folder.path).empty());
}

TEST(ResumeRecord, ReadsBackWhatItWritesAndNothingIncomplete) {
  const ResumeRecord record{"http://he.velvora.test:80/m/1/1.flv", "\"m1-1-9-v0\"", 123456789012LL};
  const std::string text = resumeRecordText(record);
  EXPECT_EQ(text,
            "qorvandu resume "
            "1\r\nsource=http://he.velvora.test:80/m/1/1.flv\r\nvalidator=\"m1-1-9-v0\"\r\n"
            "total=123456789012\r\n");
  const auto back = parseResumeRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->source, record.source);
  EXPECT_EQ(back->validator, record.validator);
  EXPECT_EQ(back->total, record.total);
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(parseResumeRecord(text.substr(0, cut))) << cut;
  }
  EXPECT_FALSE(parseResumeRecord("qorvandu resume 2\r\nsource=a\r\nvalidator=b\r\ntotal=1\r\n"));
  EXPECT_FALSE(parseResumeRecord("qorvandu resume 1\r\nsource=a\r\nvalidator=b\r\ntotal=0\r\n"));
}

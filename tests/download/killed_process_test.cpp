// A process killed in the middle of its work: a download continues in the next process under the
// same name, and the links and settings files hold either version whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "download/download_files.h"
#include "download_child.h"
#include "download/partial_download.h"
#include "download_manager_fixture.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;

namespace {

// download_child, its output on a pipe; killed at the end of the scope at the latest.
class Child : public testsupport::ChildProcess {
 public:
  explicit Child(const std::string& arguments)
      : ChildProcess(testsupport::windowsPath(DOWNLOAD_CHILD_EXE), arguments) {}
  // True once the child said it works.
  bool waitWorking() {
    std::string line;
    while (readLine(line)) {
      if (line == "working") return true;
    }
    return false;
  }
};

long long fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

// Killed at about 60% (past its first flush), the next process's transfer of the same title
// continues the partial file from the bytes its record says reached the disk: one range request for
// the rest, no "(2)" name, no partial file left, and the display's counts starting from the bytes
// kept.
TEST_F(DownloadManagerTest, AKilledProgramsTransferContinuesInTheNextOne) {
  SiteKnobs knobs;
  knobs.mediaBytesPerSecond = 2 * 1024 * 1024;
  site.setKnobs(knobs);
  const std::string target = folder.file("星河漫游.flv");
  const std::string source = media(ids::allKinds, LinkKind::he);
  const long long size = sizeOf(ids::allKinds, LinkKind::he);
  {
    Child child("download " + source + " \"" + target + "\"");
    ASSERT_TRUE(child.waitWorking());
    for (int i = 0; i < 2000 && fileSize(target + ".part") < size * 6 / 10; ++i) Sleep(5);
    child.kill();
  }
  long long kept = fileSize(target + ".part");
  ASSERT_GT(kept, 0);
  ASSERT_LT(kept, size);
  EXPECT_TRUE(dltest::fileExists(target + ".resume"));
  EXPECT_EQ(dltest::readFile(target + ".part"),
            expectedBytes(ids::allKinds, LinkKind::he).substr(0, kept));
  // Bytes past the last flush may not have reached the disk: the resume starts at the flush.
  const auto record = parseResumeRecord(dltest::readFile(target + ".resume"));
  ASSERT_TRUE(record);
  ASSERT_GT(record->onDisk, 0);
  ASSERT_LE(record->onDisk, kept);
  kept = record->onDisk;

  // The killed transfer's request is logged when the site notices the client has gone, which can
  // come after the kill: only then is the log cleared for the next process's requests.
  ASSERT_TRUE(testsupport::waitUntil([&] { return !mediaRequests().empty(); }, 10000));
  site.log().clear();
  ASSERT_TRUE(manager.addTask(taskFor(source, target)));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::totalKnown, 10000));
  // From the answer on, the done length never falls below what was there already.
  long long lowest = manager.doneLength();
  while (recorder.count(downloadEvent::ended) == 0) {
    lowest = std::min(lowest, manager.doneLength());
    Sleep(5);
  }
  EXPECT_GE(lowest, kept);
  for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
  EXPECT_EQ(manager.lastOutcome().result, DownloadResult::ok);
  EXPECT_EQ(manager.lastOutcome().path, target);
  EXPECT_EQ(manager.doneLength(), size);
  EXPECT_EQ(manager.speed(), size - kept);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::allKinds, LinkKind::he));
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"星河漫游.flv"});
  const auto requests = mediaRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].range, "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(requests[0].status, 206);
  EXPECT_EQ(requests[0].bodyBytes, static_cast<unsigned long long>(size - kept));
}

// A writer killed at any moment of its replace leaves either version whole, never an empty or
// partial file: the links file and the settings file alike.
TEST(AtomicReplace, AKillDuringTheWriteLeavesTheOldOrTheNewContentWhole) {
  dltest::TempFolder folder;
  const std::string links = folder.file("下载链接.txt");
  const std::string first = dlchild::replacementContent(0);
  const std::string second = dlchild::replacementContent(1);
  ASSERT_TRUE(writeWholeFile(links, first));
  ASSERT_TRUE(writeDownloadSettings(dlchild::settingsValue(0), dlchild::settingsValue(0)));
  int sawFirst = 0, sawSecond = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    {
      Child child("replace \"" + links + "\"");
      ASSERT_TRUE(child.waitWorking());
      Sleep(40 + 23 * round);
      child.kill();
    }
    const std::string now = dltest::readFile(links);
    EXPECT_TRUE(now == first || now == second) << now.size() << " bytes";
    sawFirst += now == first;
    sawSecond += now == second;
    const std::string folderValue = readSetting(folderKey);
    EXPECT_TRUE(folderValue == dlchild::settingsValue(0) ||
                folderValue == dlchild::settingsValue(1))
        << folderValue;
    EXPECT_EQ(readSetting(linksFileKey), folderValue);
  }
  // The kills came at different moments of the alternation.
  EXPECT_GT(sawFirst + sawSecond, 0);
  DeleteFileA(settingsFilePath().c_str());
  DeleteFileA((settingsFilePath() + ".new").c_str());
}

// Until the move, the old file is untouched; a failed replace leaves it as it was.
TEST(AtomicReplace, AFailedReplaceLeavesTheOldFile) {
  dltest::TempFolder folder;
  const std::string path = folder.file("a.txt");
  ASSERT_TRUE(writeWholeFile(path, "old"));
  // The temporary file cannot be created while a folder holds its name.
  ASSERT_TRUE(CreateDirectoryA((path + ".new").c_str(), nullptr));
  EXPECT_FALSE(writeWholeFile(path, "new"));
  EXPECT_EQ(dltest::readFile(path), "old");
  RemoveDirectoryA((path + ".new").c_str());
  EXPECT_TRUE(writeWholeFile(path, "new"));
  EXPECT_EQ(dltest::readFile(path), "new");
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"a.txt"});
}

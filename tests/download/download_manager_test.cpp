// The download manager against the demo site over real loopback HTTP: the bytes on disk, the
// events, the counters, the faults, and stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "download/download_manager.h"
#include "download/file_names.h"
#include "download_manager_fixture.h"
#include "download_test_util.h"
#include "site/demo_site.h"
#include "site/media.h"
#include "text/thread_start.h"

using namespace demosite;
using dltest::EventRecorder;

TEST_F(DownloadManagerTest, DownloadsTheSitesBytesAndReportsTotalThenEnd) {
  const std::string target = folder.file("星河漫游.flv");
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::allKinds, LinkKind::hd), target)));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 20000));
  EXPECT_TRUE([&] {
    for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
    return !manager.busy();
  }());

  const std::string expected = expectedBytes(ids::allKinds, LinkKind::hd);
  EXPECT_EQ(dltest::readFile(target), expected);
  const auto events = recorder.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, downloadEvent::totalKnown);
  EXPECT_EQ(events[0].a3, static_cast<long long>(expected.size()));
  EXPECT_EQ(events[1].code, downloadEvent::ended);
  EXPECT_EQ(events[1].a2, static_cast<long long>(DownloadResult::ok));
  EXPECT_EQ(events[1].a4, static_cast<long long>(expected.size()));
  EXPECT_EQ(manager.doneLength(), static_cast<long long>(expected.size()));
  EXPECT_EQ(manager.localFilePath(), target);
  EXPECT_EQ(manager.lastOutcome().path, target);
  // Only the video is left in the folder: no partial file.
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"星河漫游.flv"});
  // The speed counts every byte once and restarts at every query.
  EXPECT_EQ(manager.speed(), static_cast<long long>(expected.size()));
  EXPECT_EQ(manager.speed(), 0);
  // The request went out once, without a cache of its own: a second task fetches afresh.
  EXPECT_EQ(site.log().entries().size(), 1u);
}

// A task with a full UTF-16 name writes exactly that file, its partial file beside it under the
// same name while it runs; a finished file of that name is never replaced.
TEST_F(DownloadManagerTest, WritesAFileUnderItsFullUtf16Name) {
  SiteKnobs knobs = site.knobs();
  knobs.mediaBytesPerSecond = 256 * 1024;
  site.setKnobs(knobs);
  const std::wstring folderW = testsupport::widen(folder.path) + L"\\";
  const std::wstring name = L"\uBD04\uB0A0\uC758 \uB178\uB798 - \uAC00\uC218\uACBD.flv";
  DownloadTask task = taskFor(media(ids::korean, LinkKind::he), "");
  task.localFile = folderW + name;
  ASSERT_TRUE(manager.addTask(task));
  std::wstring seenWhileRunning;
  for (int i = 0; i < 2000 && seenWhileRunning.empty() && recorder.count(downloadEvent::ended) == 0;
       ++i) {
    if (manager.doneLength() > 0) seenWhileRunning = manager.localFileName().wide();
    Sleep(5);
  }
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 20000));
  for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
  EXPECT_EQ(seenWhileRunning, folderW + name + L".part");
  EXPECT_EQ(manager.lastOutcome().widePath, folderW + name);
  EXPECT_EQ(testsupport::readWideFile(folderW + name), expectedBytes(ids::korean, LinkKind::he));
  EXPECT_EQ(testsupport::wideFolderEntries(testsupport::widen(folder.path)),
            std::vector<std::wstring>{name});

  // The same name again: the finished file stays, the new one is " (2)".
  const DownloadOutcome again = runTask(task);
  EXPECT_EQ(again.widePath, folderW + name.substr(0, name.size() - 4) + L" (2).flv");
  EXPECT_EQ(testsupport::readWideFile(folderW + name), expectedBytes(ids::korean, LinkKind::he));
}

TEST_F(DownloadManagerTest, RefusesASecondTaskWhileOneIsAttachedAndAcceptsItAfterTheEnd) {
  SiteKnobs knobs = site.knobs();
  knobs.mediaBytesPerSecond = 200 * 1024;
  site.setKnobs(knobs);
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::he), folder.file("a.flv"))));
  EXPECT_FALSE(manager.addTask(taskFor(media(ids::tiny, LinkKind::hc), folder.file("b.flv"))));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 20000));
  for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::hc), folder.file("b.flv"))));
  for (int i = 0; i < 2000 && recorder.count(downloadEvent::ended) < 2; ++i) Sleep(10);
  EXPECT_EQ(dltest::readFile(folder.file("a.flv")), expectedBytes(ids::tiny, LinkKind::he));
  EXPECT_EQ(dltest::readFile(folder.file("b.flv")), expectedBytes(ids::tiny, LinkKind::hc));
}

TEST_F(DownloadManagerTest, ATaskWhoseThreadCannotStartIsRefusedAndTheNextOneRuns) {
  refuseThreadStartsForTest(ThreadRole::download, 1);
  const std::string target = folder.file("a.flv");
  EXPECT_FALSE(manager.addTask(taskFor(media(ids::tiny, LinkKind::he), target)));
  EXPECT_FALSE(manager.busy());
  EXPECT_TRUE(site.log().entries().empty());
  EXPECT_TRUE(dltest::folderEntries(folder.path).empty());

  ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::he), target)));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 20000));
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::tiny, LinkKind::he));
}

TEST_F(DownloadManagerTest, NeverOverwritesAnotherFile) {
  const std::string taken = folder.file("同名.flv");
  {
    const HANDLE file =
        CreateFileA(taken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "mine", 4, &written, nullptr);
    CloseHandle(file);
  }
  const std::string before = dltest::readFile(taken);
  for (int round = 0; round < 2; ++round) {
    while (manager.busy()) Sleep(10);
    ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::he), taken)));
    for (int i = 0; i < 2000 && recorder.count(downloadEvent::ended) <= round; ++i) Sleep(10);
  }
  EXPECT_EQ(dltest::readFile(taken), before);
  EXPECT_EQ(dltest::readFile(folder.file("同名 (2).flv")), expectedBytes(ids::tiny, LinkKind::he));
  EXPECT_EQ(dltest::readFile(folder.file("同名 (3).flv")), expectedBytes(ids::tiny, LinkKind::he));
  EXPECT_EQ(manager.lastOutcome().path, folder.file("同名 (3).flv"));
}

// A task told to replace its finished file (the program's record proves the name is its own): the
// old file stays whole while the new transfer fails, and is replaced only by a whole new one; the
// outcome names the file and the validator it came under. Without the option the next free name.
TEST_F(DownloadManagerTest, AReplacingTaskReplacesItsFileOnlyOnceTheNewOneIsWhole) {
  const std::string target = folder.file("旧的.flv");
  const auto writeOld = [&] {
    const HANDLE file =
        CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "damaged", 7, &written, nullptr);
    CloseHandle(file);
  };
  writeOld();
  DownloadTask task = taskFor(media(ids::tiny, LinkKind::he), target);
  task.replaceFinished = true;
  manager.setRetryDelays({});
  useFault("media=close-after-1000x1");
  EXPECT_EQ(runTask(task).result, DownloadResult::cutShort);
  EXPECT_EQ(dltest::readFile(target), "damaged");

  const DownloadOutcome replaced = runTask(task);
  EXPECT_EQ(replaced.result, DownloadResult::ok);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::tiny, LinkKind::he));
  EXPECT_EQ(replaced.path, target);
  const long long size = sizeOf(ids::tiny, LinkKind::he);
  EXPECT_EQ(replaced.bytes, size);
  EXPECT_EQ(replaced.validator,
            demosite::mediaEtag(ids::tiny, LinkKind::he, static_cast<unsigned long long>(size), 0));
  EXPECT_FALSE(dltest::fileExists(folder.file("旧的 (2).flv")));

  writeOld();
  task.replaceFinished = false;
  EXPECT_EQ(runTask(task).path, folder.file("旧的 (2).flv"));
  EXPECT_EQ(dltest::readFile(target), "damaged");
}

// Every failure ends the task with one event 4: a permanent one after its one request, a transient
// one after five retries in a row that brought nothing. No finished file appears; a partial file is
// left only where bytes came with a validator (the cut transfer), holding exactly the site's first
// bytes for a later transfer to continue.
TEST_F(DownloadManagerTest, EveryFailureEndsWithEventFourAfterItsRetriesAndLeavesNoFinishedFile) {
  struct Case {
    std::string name;
    std::string fault;  // empty: none
    std::string source;
    std::string file;
    DownloadResult result;
    long long detail;  // -1: any
    int requests;      // media requests the site saw; -1: not counted
    bool partialKept;
  };
  const std::string good = media(ids::allKinds, LinkKind::he);
  const std::string refusedPort =
      "http://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/m/1/1.flv";
  const std::vector<Case> cases = {
      {"refused by the site", "media=refuse", good, "1.flv", DownloadResult::cutShort, -1, 6,
       false},
      {"nothing listens", "", refusedPort, "2.flv", DownloadResult::connectFailed, -1, -1, false},
      {"404", "media=404", good, "3.flv", DownloadResult::httpError, 404, 1, false},
      {"500", "media=500", good, "4.flv", DownloadResult::httpError, 500, 6, false},
      {"503", "media=503", good, "4b.flv", DownloadResult::httpError, 503, 6, false},
      {"cut after 65536 bytes, then at once", "media=close-after-65536x1,media=close-after-0", good,
       "5.flv", DownloadResult::cutShort, -1, 6, true},
      {"folder missing", "", good, "missing\\6.flv", DownloadResult::cannotCreateFile, -1, 0,
       false},
      {"no source", "", "", "7.flv", DownloadResult::badTask, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dltest::EventRecorder events;
    if (!c.fault.empty()) {
      std::vector<std::string> faults;
      for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t comma = c.fault.find(',', at);
        faults.push_back(c.fault.substr(at, comma == std::string::npos ? comma : comma - at));
        at = comma == std::string::npos ? comma : comma + 1;
      }
      useFaults(faults);
    } else
      site.setKnobs({});
    site.log().clear();
    ASSERT_TRUE(manager.addTask(taskFor(c.source, folder.file(c.file))));
    ASSERT_TRUE(events.waitFor(downloadEvent::ended, 30000));
    for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
    EXPECT_FALSE(manager.busy());
    EXPECT_EQ(events.count(downloadEvent::ended), 1);
    const DownloadOutcome outcome = manager.lastOutcome();
    // A refused connection shows either way, depending on when WinInet notices it.
    if (c.name == "refused by the site") {
      EXPECT_TRUE(outcome.result == DownloadResult::cutShort ||
                  outcome.result == DownloadResult::connectFailed);
    } else {
      EXPECT_EQ(outcome.result, c.result);
    }
    if (c.detail >= 0) {
      EXPECT_EQ(outcome.detail, c.detail);
    }
    if (c.requests >= 0) {
      EXPECT_EQ(mediaRequests().size(), static_cast<std::size_t>(c.requests));
    }
    EXPECT_FALSE(downloadResultText(outcome).empty());
    EXPECT_FALSE(dltest::fileExists(folder.file(c.file)));
    if (c.partialKept) {
      // The bytes of the cut are kept; the retries that brought none used up the budget.
      const std::string partial = dltest::readFile(folder.file(c.file) + ".part");
      EXPECT_EQ(partial.size(), 65536u);
      EXPECT_EQ(partial, expectedBytes(ids::allKinds, LinkKind::he).substr(0, partial.size()));
      EXPECT_EQ(bytesServed(mediaRequests()), partial.size());
      DeleteFileA((folder.file(c.file) + ".part").c_str());
      DeleteFileA((folder.file(c.file) + ".resume").c_str());
    }
    EXPECT_TRUE(dltest::folderEntries(folder.path).empty());
  }
}

TEST_F(DownloadManagerTest, ASiteThatNeverAnswersEndsAtTheReceiveTimeOut) {
  useFault("media=hang");
  manager.setRetryDelays({});
  DownloadTask task = taskFor(media(ids::tiny, LinkKind::he), folder.file("h.flv"));
  task.receiveTimeoutMs = 1000;
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(manager.addTask(task));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 30000));
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_GE(took, 900u);
  EXPECT_LT(took, 15000u);
  EXPECT_NE(manager.lastOutcome().result, DownloadResult::ok);
  EXPECT_TRUE(dltest::folderEntries(folder.path).empty());
}

TEST_F(DownloadManagerTest, EndStopsARunningTaskSilentlyAndKeepsItsPartialFileForTheNextTask) {
  SiteKnobs knobs = site.knobs();
  knobs.mediaBytesPerSecond = 256 * 1024;
  site.setKnobs(knobs);
  const std::string target = folder.file("slow.flv");
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::allKinds, LinkKind::he), target)));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::totalKnown, 10000));
  for (int i = 0; i < 500 && manager.doneLength() == 0; ++i) Sleep(10);
  EXPECT_GT(manager.doneLength(), 0);
  EXPECT_EQ(manager.localFilePath(), target + ".part");
  const ULONGLONG start = GetTickCount64();
  manager.end();
  EXPECT_LT(GetTickCount64() - start, 3500u);
  Sleep(300);
  EXPECT_EQ(recorder.count(downloadEvent::ended), 0);
  EXPECT_FALSE(manager.busy());
  // What came is kept, in order, beside its resume record; no finished file.
  const std::string partial = dltest::readFile(target + ".part");
  ASSERT_GT(partial.size(), 0u);
  EXPECT_EQ(partial, expectedBytes(ids::allKinds, LinkKind::he).substr(0, partial.size()));
  EXPECT_EQ(dltest::folderEntries(folder.path),
            (std::vector<std::string>{"slow.flv.part", "slow.flv.resume"}));
  // Usable again; the next task to the same file continues it.
  site.setKnobs({});
  site.log().clear();
  EXPECT_EQ(runTask(taskFor(media(ids::allKinds, LinkKind::he), target)).result,
            DownloadResult::ok);
  EXPECT_EQ(dltest::readFile(target), expectedBytes(ids::allKinds, LinkKind::he));
  ASSERT_EQ(mediaRequests().size(), 1u);
  EXPECT_EQ(mediaRequests()[0].range, "bytes=" + std::to_string(partial.size()) + "-");
  EXPECT_EQ(dltest::folderEntries(folder.path), std::vector<std::string>{"slow.flv"});
}

namespace {

std::atomic<int> endedAfterThrow{0};

int throwingCallback(int event, long long a2, long long, long long, long long) {
  if (event == downloadEvent::totalKnown) throw std::runtime_error("callback");
  if (event == downloadEvent::ended && a2 != static_cast<long long>(DownloadResult::ok))
    ++endedAfterThrow;
  return 0;
}

}  // namespace

// An exception out of the task's callback ends that task, not the program: the task still ends
// with event 4, leaves no file, and the manager takes the next task.
TEST_F(DownloadManagerTest, ACallbackThatThrowsEndsItsTaskNotTheProgram) {
  DownloadTask task = taskFor(media(ids::tiny, LinkKind::he), folder.file("thrown.flv"));
  task.callback = throwingCallback;
  ASSERT_TRUE(manager.addTask(task));
  for (int i = 0; i < 2000 && endedAfterThrow == 0; ++i) Sleep(10);
  EXPECT_EQ(endedAfterThrow, 1);
  for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
  EXPECT_FALSE(manager.busy());
  EXPECT_NE(manager.lastOutcome().result, DownloadResult::ok);
  EXPECT_TRUE(dltest::folderEntries(folder.path).empty());
  ASSERT_TRUE(manager.addTask(taskFor(media(ids::tiny, LinkKind::flv), folder.file("after.flv"))));
  ASSERT_TRUE(recorder.waitFor(downloadEvent::ended, 20000));
  for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
  EXPECT_EQ(dltest::readFile(folder.file("after.flv")), expectedBytes(ids::tiny, LinkKind::flv));
}

namespace {

// What a program's callback does with the manager it reports to: asks it how the task ended, and
// tells the GUI thread by a sent message.
struct Reentry {
  DownloadManager* manager = nullptr;
  HWND window = nullptr;  // owned by the thread that ends the task; null: nothing is sent
  KernelHandle sending{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<int> outcomeSeen{-1};
};
Reentry* reentry = nullptr;

int reentrantCallback(int event, long long, long long, long long, long long) {
  if (event == downloadEvent::ended)
    reentry->outcomeSeen = static_cast<int>(reentry->manager->lastOutcome().result);
  if (event == downloadEvent::totalKnown && reentry->window) {
    SetEvent(reentry->sending.get());
    SendMessageA(reentry->window, WM_NULL, 0, 0);
  }
  return 0;
}

// Runs the scenario on a thread of its own; false when it has not ended within the limit. A
// deadlocked scenario is left behind (with what it uses) so that it fails the test, not the run.
bool endsWithin(std::function<void()> scenario, DWORD ms) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([scenario = std::move(scenario), done] {
    scenario();
    *done = true;
  });
  for (DWORD waited = 0; waited < ms && !*done; waited += 10) Sleep(10);
  if (!*done) {
    thread.detach();
    return false;
  }
  thread.join();
  return true;
}

}  // namespace

// The callback may call back into the manager: the ended event asks for the outcome it reports.
TEST_F(DownloadManagerTest, ACallbackMayAskTheManagerForTheOutcome) {
  auto* own = new DownloadManager;  // left behind when the scenario deadlocks
  reentry = new Reentry;
  reentry->manager = own;
  DownloadTask task = taskFor(media(ids::tiny, LinkKind::he), folder.file("r.flv"));
  task.callback = reentrantCallback;
  const auto scenario = [&] {
    ASSERT_TRUE(own->addTask(task));
    for (int i = 0; i < 2000 && own->busy(); ++i) Sleep(10);
  };
  ASSERT_TRUE(endsWithin(scenario, 20000)) << "deadlocked";
  EXPECT_EQ(reentry->outcomeSeen, static_cast<int>(DownloadResult::ok));
  EXPECT_EQ(dltest::readFile(folder.file("r.flv")), expectedBytes(ids::tiny, LinkKind::he));
  delete own;
  delete reentry;
}

// A callback that sends to the GUI thread while that thread ends the task: end() answers the sent
// message while it waits, and returns with no event after it.
TEST_F(DownloadManagerTest, EndWhileTheCallbackSendsToTheEndingThreadReturns) {
  SiteKnobs knobs = site.knobs();
  knobs.mediaBytesPerSecond = 64 * 1024;
  site.setKnobs(knobs);
  auto* own = new DownloadManager;
  reentry = new Reentry;
  reentry->manager = own;
  DownloadTask task = taskFor(media(ids::allKinds, LinkKind::he), folder.file("s.flv"));
  task.callback = reentrantCallback;
  const auto scenario = [&] {
    reentry->window =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(reentry->window);
    ASSERT_TRUE(own->addTask(task));
    ASSERT_EQ(WaitForSingleObject(reentry->sending.get(), 10000), WAIT_OBJECT_0);
    own->end();
    EXPECT_FALSE(own->busy());
    DestroyWindow(reentry->window);
  };
  ASSERT_TRUE(endsWithin(scenario, 20000)) << "deadlocked";
  EXPECT_EQ(reentry->outcomeSeen, -1);
  delete own;
  delete reentry;
}

// The download manager against an in-process demo site: a task record as the program fills it,
// the site's media addresses and bytes, faults, and the media requests the site logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/download_manager.h"
#include "download_test_util.h"
#include "site/demo_site.h"
#include "site/media.h"

class DownloadManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site.start());
    // The retries of the program's schedule, with waits short enough for tests.
    manager.setRetryDelays({10, 20, 40, 80, 160});
  }

  DownloadTask taskFor(const std::string& source, const std::string& file) const {
    DownloadTask task;
    task.kind = downloadKind;
    task.source = source;
    task.localFile = file;
    task.connectTimeoutMs = 5000;
    task.sendTimeoutMs = 5001;
    task.receiveTimeoutMs = 10000;
    task.callback = dltest::EventRecorder::callback;
    return task;
  }
  std::string media(int id, demosite::LinkKind kind) const {
    return site.url(demosite::mediaPath(id, kind));
  }
  void useFault(const std::string& text) { useFaults({text}); }
  void useFaults(const std::vector<std::string>& texts) {
    demosite::SiteKnobs knobs = site.knobs();
    knobs.faults.clear();
    for (const std::string& text : texts) knobs.faults.push_back(*demosite::parseFaultRule(text));
    site.setKnobs(knobs);
  }
  static long long sizeOf(int id, demosite::LinkKind kind) {
    return static_cast<long long>(demosite::mediaSize(*demosite::findDemoMv(id), kind));
  }
  static std::string expectedBytes(int id, demosite::LinkKind kind, int version = 0) {
    return demosite::mediaBytes(id, kind, 0, static_cast<std::size_t>(sizeOf(id, kind)), version);
  }
  // Adds the task and waits until it has ended and the manager is free again.
  DownloadOutcome runTask(const DownloadTask& task, int timeoutMs = 30000) {
    const int endedBefore = recorder.count(downloadEvent::ended);
    EXPECT_TRUE(manager.addTask(task));
    for (int i = 0; i < timeoutMs / 10 && recorder.count(downloadEvent::ended) == endedBefore; ++i)
      Sleep(10);
    for (int i = 0; i < 200 && manager.busy(); ++i) Sleep(10);
    EXPECT_FALSE(manager.busy());
    return manager.lastOutcome();
  }
  // The media requests the site has answered so far, in order.
  std::vector<demosite::SiteLogEntry> mediaRequests() const {
    std::vector<demosite::SiteLogEntry> media;
    for (const demosite::SiteLogEntry& entry : site.log().entries()) {
      if (entry.kind == demosite::RequestKind::media) media.push_back(entry);
    }
    return media;
  }
  // Media bytes the site sent (the bodies of error answers left out).
  static unsigned long long bytesServed(const std::vector<demosite::SiteLogEntry>& entries) {
    unsigned long long total = 0;
    for (const demosite::SiteLogEntry& entry : entries) {
      if (entry.status == 200 || entry.status == 206) total += entry.bodyBytes;
    }
    return total;
  }

  demosite::DemoSite site;
  dltest::TempFolder folder;
  dltest::EventRecorder recorder;
  DownloadManager manager;
};

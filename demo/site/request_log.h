// The site's own request log: one entry per answered (or refused, or abandoned) request, with what
// was sent and how long it took. Thread-safe: connection threads add entries under one mutex while
// tests and the program read copies. Optionally every entry is also appended to a text file, one
// tab-separated line each, flushed at once so scripts can follow it.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "site/knobs.h"

namespace demosite {

struct SiteLogEntry {
  std::string method;
  std::string target;  // as requested, query included
  std::string host;    // the Host header
  RequestKind kind = RequestKind::other;
  int mvId = 0;
  int status = 0;                     // 0: no status line was sent (refuse, hang)
  std::string fault;                  // faultRuleText of the fault applied, or empty
  unsigned long long startMs = 0;     // GetTickCount64 when the request had arrived
  unsigned long long durationMs = 0;  // until the handler was done
  unsigned long long bodyBytes = 0;   // body bytes sent
  bool completed = false;             // the whole response went out
  std::string range;                  // the Range header, or empty
};

class SiteLog {
 public:
  SiteLog() = default;
  ~SiteLog();
  SiteLog(const SiteLog&) = delete;
  SiteLog& operator=(const SiteLog&) = delete;

  // Appends every later entry to this file (created or emptied, with a header line); false when it
  // cannot be opened.
  bool openFile(const std::string& path);
  void add(const SiteLogEntry& entry);
  std::vector<SiteLogEntry> entries() const;
  void clear();

  static std::string fileHeader();
  static std::string fileLine(const SiteLogEntry& entry);

 private:
  mutable std::mutex mutex_;
  std::vector<SiteLogEntry> entries_;
  std::FILE* file_ = nullptr;
};

}  // namespace demosite

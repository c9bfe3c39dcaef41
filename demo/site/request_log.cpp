// The request log and its file form.
#include "site/request_log.h"

namespace demosite {

// Keeps entries in memory and mirrors them to a file once openFile() has succeeded. The mutex
// guards both the list and the file handle, so lines of different threads don't mix. The
// destructor takes no lock, so the threads that add entries must have finished by then.
SiteLog::~SiteLog() {
  if (file_) std::fclose(file_);
}

bool SiteLog::openFile(const std::string& path) {
  // Opening comes before the lock and the swap, so a failure leaves the current file in use.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = file;
  std::fputs(fileHeader().c_str(), file_);
  std::fflush(file_);
  return true;
}

void SiteLog::add(const SiteLogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
  if (file_) {
    std::fputs(fileLine(entry).c_str(), file_);
    std::fflush(file_);
  }
}

std::vector<SiteLogEntry> SiteLog::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void SiteLog::clear() {
  std::lock_guard lock(mutex_);
  // Only the list in memory is emptied; lines already in the file stay.
  entries_.clear();
}

std::string SiteLog::fileHeader() {
  return "#start_ms\tduration_ms\tmethod\ttarget\thost\tkind\tmv\tstatus\tbody_"
         "bytes\tcompleted\tfault\trange\n";
}

// The column order must match fileHeader(). An empty fault or range becomes "-".
std::string SiteLog::fileLine(const SiteLogEntry& e) {
  return std::to_string(e.startMs) + "\t" + std::to_string(e.durationMs) + "\t" + e.method + "\t" +
         e.target + "\t" + e.host + "\t" + std::string(requestKindName(e.kind)) + "\t" +
         std::to_string(e.mvId) + "\t" + std::to_string(e.status) + "\t" +
         std::to_string(e.bodyBytes) + "\t" + (e.completed ? "1" : "0") + "\t" +
         (e.fault.empty() ? "-" : e.fault) + "\t" + (e.range.empty() ? "-" : e.range) + "\n";
}

}  // namespace demosite

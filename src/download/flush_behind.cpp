#include "download/flush_behind.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include "download/download_files.h"
#include "text/thread_start.h"

// Shared by the transfer's thread and the flush thread; every member below the lock is read and
// written under it only. The file handle and the record's path are fixed before the thread starts.
struct FlushBehind::Shared {
  HANDLE file = nullptr;
  std::wstring recordPath;

  std::mutex lock;
  std::condition_variable changed;
  std::optional<ResumeRecord> asked;
  bool busy = false;
  bool stop = false;
  long long recorded = -1;
};

namespace {

void flushLoop(FlushBehind::Shared& shared);
void flushFailed(FlushBehind::Shared& shared);

}  // namespace

FlushBehind::FlushBehind(HANDLE file, std::wstring recordPath)
    : shared_(std::make_shared<Shared>()) {
  shared_->file = file;
  shared_->recordPath = std::move(recordPath);
  thread_ = startSharedThread<flushLoop, flushFailed>(ThreadRole::fileFlush, shared_);
}

FlushBehind::~FlushBehind() {
  if (!thread_) return;
  {
    std::lock_guard hold(shared_->lock);
    shared_->stop = true;
    shared_->asked.reset();
  }
  shared_->changed.notify_all();
  WaitForSingleObject(thread_.get(), INFINITE);
}

void FlushBehind::ask(const ResumeRecord& record) {
  {
    std::lock_guard hold(shared_->lock);
    shared_->asked = record;
  }
  shared_->changed.notify_all();
}

long long FlushBehind::settle() {
  std::unique_lock hold(shared_->lock);
  shared_->changed.wait(hold,
                        [this] { return shared_->stop || (!shared_->asked && !shared_->busy); });
  return shared_->recorded;
}

namespace {

void flushLoop(FlushBehind::Shared& shared) {
  std::unique_lock hold(shared.lock);
  for (;;) {
    shared.changed.wait(hold, [&shared] { return shared.stop || shared.asked; });
    if (shared.stop) return;
    const ResumeRecord record = *shared.asked;
    shared.asked.reset();
    shared.busy = true;
    hold.unlock();
    // The bytes first: the record must never vouch for bytes the disk has not got.
    const bool written = FlushFileBuffers(shared.file) &&
                         writeWholeFile(shared.recordPath, resumeRecordText(record));
    hold.lock();
    shared.busy = false;
    if (written) shared.recorded = record.onDisk;
    shared.changed.notify_all();
  }
}

// Whatever went wrong, nobody may wait for this thread any more.
void flushFailed(FlushBehind::Shared& shared) {
  {
    std::lock_guard hold(shared.lock);
    shared.busy = false;
    shared.stop = true;
    shared.asked.reset();
  }
  shared.changed.notify_all();
}

}  // namespace

#include "download/partial_download.h"

#include <charconv>

#include "download/download_files.h"
#include "download/file_names.h"
#include "download/flush_behind.h"
#include "text/encoding.h"

namespace {

constexpr std::string_view recordHeading = "qorvandu resume 1";

// A small file's whole text; empty when it cannot be read or is not small.
Text readSmallFile(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  char buffer[8192];
  DWORD got = 0;
  if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) || got == sizeof buffer)
    return {};
  return Text(buffer, got);
}

long long fileLength(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) ? size.QuadPart : 0;
}

}  // namespace

Text resumeRecordText(const ResumeRecord& record) {
  return Text(recordHeading) + "\r\nsource=" + record.source + "\r\nvalidator=" + record.validator +
         "\r\ntotal=" + std::to_string(record.total) + "\r\n" +
         (record.onDisk >= 0 ? "ondisk=" + std::to_string(record.onDisk) + "\r\n" : Text());
}

std::optional<ResumeRecord> parseResumeRecord(std::string_view text) {
  ResumeRecord record;
  bool headed = false, hasSource = false, hasValidator = false, hasTotal = false;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;  // a cut last line: not a whole record
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    if (!headed) {
      if (line != recordHeading) return std::nullopt;
      headed = true;
    } else if (line.starts_with("source=")) {
      record.source = Text(line.substr(7));
      hasSource = true;
    } else if (line.starts_with("validator=")) {
      record.validator = Text(line.substr(10));
      hasValidator = true;
    } else if (line.starts_with("total=")) {
      const std::string_view number = line.substr(6);
      const auto [at, error] =
          std::from_chars(number.data(), number.data() + number.size(), record.total);
      hasTotal = error == std::errc() && at == number.data() + number.size() && record.total > 0;
    } else if (line.starts_with("ondisk=")) {
      const std::string_view number = line.substr(7);
      const auto [at, error] =
          std::from_chars(number.data(), number.data() + number.size(), record.onDisk);
      if (error != std::errc() || at != number.data() + number.size() || record.onDisk < 0)
        return std::nullopt;
    }
  }
  if (!headed || !hasSource || !hasValidator || !hasTotal || record.source.empty() ||
      record.validator.empty()) {
    return std::nullopt;
  }
  return record;
}

bool heldForAnotherSource(const std::wstring& target, const Text& source) {
  const std::wstring partial = target + gbkToWide(partialSuffix);
  if (GetFileAttributesW(partial.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const auto record = parseResumeRecord(readSmallFile(target + gbkToWide(resumeSuffix)));
  return record && record->source != source;
}

PartialDownload::PartialDownload(std::wstring target, bool replaceTarget)
    : target_(std::move(target)),
      replaceTarget_(replaceTarget),
      partialPath_(target_ + gbkToWide(partialSuffix)),
      recordPath_(target_ + gbkToWide(resumeSuffix)) {
  // Not shared for writing: a second transfer into the same partial file fails to open it.
  file_.reset(CreateFileW(partialPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                          nullptr));
  if (!file_) return;
  length_ = fileLength(file_.get());
  record_ = parseResumeRecord(readSmallFile(recordPath_));
  if (record_ && record_->onDisk >= 0 && length_ > record_->onDisk) {
    // What lies past the flushed length may never have reached the disk.
    LARGE_INTEGER keep{};
    keep.QuadPart = record_->onDisk;
    if (SetFilePointerEx(file_.get(), keep, nullptr, FILE_BEGIN) && SetEndOfFile(file_.get()))
      length_ = record_->onDisk;
  }
  securedLength_ = length_;
  LARGE_INTEGER zero{};
  SetFilePointerEx(file_.get(), zero, nullptr, FILE_END);
}

PartialDownload::~PartialDownload() {
  // A partial file this transfer could not open is another writer's: never ours to delete. One
  // that complete() closed is renamed, or whole and kept.
  if (!file_) return;
  const bool continuable = record_ && length_ > 0 && length_ <= record_->total;
  if (continuable) secure();
  flush_.reset();
  file_.reset();
  if (!continuable) {
    DeleteFileW(partialPath_.c_str());
    DeleteFileW(recordPath_.c_str());
  }
}

std::optional<ResumeRecord> PartialDownload::resumeFor(const Text& source) const {
  if (!record_ || record_->source != source || length_ <= 0 || length_ > record_->total)
    return std::nullopt;
  return record_;
}

void PartialDownload::settleFlush() {
  if (!flush_) return;
  const long long recorded = flush_->settle();
  if (record_ && recorded > (record_->onDisk < 0 ? 0 : record_->onDisk)) record_->onDisk = recorded;
}

bool PartialDownload::moveToSource(const Text& source) {
  // A flush under way would write the record of the former source after this one.
  settleFlush();
  if (!record_) return false;
  ResumeRecord kept = *record_;
  kept.source = source;
  if (!writeWholeFile(recordPath_, resumeRecordText(kept))) return false;
  record_ = kept;
  return true;
}

bool PartialDownload::startAgain(const std::optional<ResumeRecord>& record) {
  // What was flushed behind belongs to the bytes about to go.
  settleFlush();
  flush_.reset();
  // The old record goes first: a kill in between leaves bytes without a record, never a record
  // over bytes of another answer.
  record_.reset();
  DeleteFileW(recordPath_.c_str());
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file_.get(), zero, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get()))
    return false;
  length_ = 0;
  securedLength_ = 0;
  if (record && !record->validator.empty() && record->total > 0) {
    ResumeRecord kept = *record;
    kept.onDisk = 0;
    if (writeWholeFile(recordPath_, resumeRecordText(kept))) record_ = kept;
  }
  return true;
}

void PartialDownload::secure() {
  settleFlush();
  securedTick_ = GetTickCount64();
  if (!file_ || !record_ || record_->onDisk == length_) return;
  // The bytes first: the record must never vouch for bytes the disk has not got.
  if (!FlushFileBuffers(file_.get())) return;
  ResumeRecord kept = *record_;
  kept.onDisk = length_;
  if (writeWholeFile(recordPath_, resumeRecordText(kept))) {
    record_ = kept;
    securedLength_ = length_;
  }
}

bool PartialDownload::append(const char* data, DWORD size) {
  DWORD written = 0;
  const bool ok = WriteFile(file_.get(), data, size, &written, nullptr) && written == size;
  length_ += written;
  if (length_ - securedLength_ >= flushIntervalBytes ||
      GetTickCount64() - securedTick_ >= flushIntervalMs) {
    if (file_ && record_ && !flush_)
      flush_ = std::make_unique<FlushBehind>(file_.get(), recordPath_);
    if (flush_ && flush_->running() && record_) {
      ResumeRecord asked = *record_;
      asked.onDisk = length_;
      flush_->ask(asked);
      securedLength_ = length_;
      securedTick_ = GetTickCount64();
    } else {
      secure();
    }
  }
  return ok;
}

std::wstring PartialDownload::complete() {
  settleFlush();
  flush_.reset();
  file_.reset();
  std::wstring name = target_;
  std::size_t refusals = 0;
  for (int attempt = 0; attempt < 16 && !name.empty(); ++attempt) {
    // Without MOVEFILE_REPLACE_EXISTING a finished file of the same name is never replaced; the
    // replace is asked for only at the target, whose old file the caller knows to be its own.
    const DWORD replace = replaceTarget_ && name == target_ ? MOVEFILE_REPLACE_EXISTING : 0;
    if (MoveFileExW(partialPath_.c_str(), name.c_str(), MOVEFILE_COPY_ALLOWED | replace)) {
      completed_ = true;
      DeleteFileW(recordPath_.c_str());
      return name;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      name = freeFilePath(target_);
      continue;
    }
    // A scanner or an indexer holding the file a moment refuses the rename: wait and try again.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || refusals == renameRetryWaitsMs.size()) break;
    Sleep(renameRetryWaitsMs[refusals++]);
    SetLastError(error);
  }
  // Every byte is here: the file stays for the user and for the next transfer, record or none.
  return {};
}

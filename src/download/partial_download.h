// A transfer's partial file and its resume record. The partial file (target + ".part") holds the
// first bytes of the answer in order and nothing else, so its length is where a transfer goes on.
// The resume record (target + ".resume") is a small code page 936 text file of ours, written
// whole (written beside it and moved over) before any byte of a new answer is kept:
//
//   qorvandu resume 1
//   source=<the link fetched>
//   validator=<strong ETag with its quotes, else the Last-Modified date, of the answer>
//   total=<the file's full length in bytes>
//   ondisk=<bytes of the partial file flushed to the disk when the record was written>
//
// lines ending in CR LF. "ondisk" came later: a record without it (of an older program) is read,
// its partial file taken at its length. Bytes past "ondisk" (a power cut leaves a file longer than
// what reached the disk, the rest zeros) are cut off before a transfer goes on. A partial file
// without a valid record, of another source, or longer than the total is never continued: the
// next transfer starts it again from zero.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/types.h"
#include "text/unique_handle.h"

class FlushBehind;

struct ResumeRecord {
  Text source;
  Text validator;
  long long total = 0;
  long long onDisk = -1;  // -1: not recorded
};

// The partial file is flushed, and its record rewritten with the flushed length, when this many
// bytes or this much time came since the last flush (behind the transfer, which goes on reading
// meanwhile), and whenever a transfer stops or fails (before it ends).
inline constexpr long long flushIntervalBytes = 8 * 1024 * 1024;
inline constexpr ULONGLONG flushIntervalMs = 1000;

inline constexpr std::string_view resumeSuffix = ".resume";

// The waits before a refused rename of a complete partial file is tried again (1.5 s in all).
inline constexpr std::array<DWORD, 4> renameRetryWaitsMs = {100, 200, 400, 800};

[[nodiscard]] Text resumeRecordText(const ResumeRecord& record);
// The record of the text; empty when the text is not a complete record of this format.
[[nodiscard]] std::optional<ResumeRecord> parseResumeRecord(std::string_view text);

// True when `target` has a partial file whose record names another source than `source`: another
// video's download under the same name, never to be emptied by this one.
[[nodiscard]] bool heldForAnotherSource(const std::wstring& target, const Text& source);

class PartialDownload {
 public:
  // Opens the partial file of `target` to continue it, or creates it; nobody else may write it
  // meanwhile. Wide names throughout: a target named after a title may hold characters code page
  // 936 lacks, and its partial file and record sit beside it under the same name.
  // `replaceTarget`: a finished file of the target's name is replaced by the completed one.
  explicit PartialDownload(std::wstring target, bool replaceTarget = false);
  // Keeps the partial file and its record when they can be continued, else removes both; a partial
  // file it could not open (another writer holds it) is left alone.
  ~PartialDownload();
  PartialDownload(const PartialDownload&) = delete;
  PartialDownload& operator=(const PartialDownload&) = delete;

  [[nodiscard]] bool valid() const { return static_cast<bool>(file_); }
  [[nodiscard]] const std::wstring& partialPath() const { return partialPath_; }
  // Bytes in the partial file.
  [[nodiscard]] long long length() const { return length_; }

  // The record a transfer of `source` continues from: only when the partial file holds some bytes
  // of that source and no more than its total.
  [[nodiscard]] std::optional<ResumeRecord> resumeFor(const Text& source) const;
  // The record names `source` from now on (a fresh link of the same video); false when the record
  // could not be rewritten.
  bool moveToSource(const Text& source);
  // Empties the partial file for a new answer and records it; without a validator or a known
  // total the record is removed instead (such an answer cannot be continued). False when the file
  // cannot be emptied.
  [[nodiscard]] bool startAgain(const std::optional<ResumeRecord>& record);
  [[nodiscard]] bool append(const char* data, DWORD size);
  // Flushes the partial file to the disk and records the length flushed, before it returns.
  void secure();
  // Gives the completed file its name: `target`, or the next free name when a finished file took
  // it meanwhile (nothing is replaced). The record goes. A rename refused because another program
  // holds the file is tried again after each of renameRetryWaitsMs. The final path, or empty (the
  // complete partial file and its record are then kept). With `replaceTarget` the finished file at
  // `target` is replaced.
  [[nodiscard]] std::wstring complete();

 private:
  std::wstring target_;
  bool replaceTarget_ = false;
  std::wstring partialPath_;
  std::wstring recordPath_;
  // Waits for a flush behind the transfer: the file and the record are this object's alone after.
  void settleFlush();

  FileHandle file_;
  long long length_ = 0;
  long long securedLength_ = 0;  // flushed and recorded, or asked to be
  ULONGLONG securedTick_ = GetTickCount64();
  std::optional<ResumeRecord> record_;
  bool completed_ = false;
  std::unique_ptr<FlushBehind> flush_;  // after file_: stopped before the file is closed
};

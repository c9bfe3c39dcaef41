// The download record "下载记录.txt" beside the program: one line per finished video, so a video
// already saved is never fetched again. UTF-8, one line per video, its fields separated by tabs:
//
//   video id, quality caption, byte length, validator (ETag or Last-Modified, may be empty),
//   the file's name in the mv folder, the time it finished (local, "YYYY-MM-DD hh:mm:ss")
//
// A line is appended and flushed when a file is finished and named. A later line of the same
// (video id, quality) replaces an earlier one. A torn last line (no line end), a line of another
// shape, or a name that would leave the mv folder is skipped on reading. The user may delete a
// line or the file: that video is then fetched again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/mv_record.h"
#include "download/download_manager.h"

inline constexpr const char* downloadRecordFileName = "下载记录.txt";

// What the record says of one (video id, quality).
struct RecordedDownload {
  long long length = 0;
  std::string validator;  // UTF-8 as written
  std::string fileName;   // UTF-8, in the mv folder
};

// The record file's full name: program folder + "\下载记录.txt".
[[nodiscard]] std::wstring downloadRecordPath();

// Reads the record file into the table (read once at start; a missing file is an empty record).
// Returns the number of (video id, quality) it holds.
std::size_t loadDownloadRecord();
// Parses the record's text into the table, replacing it. Returns the entries kept.
std::size_t loadDownloadRecordText(std::string_view text);

// The line the record gets for a finished file, with its line end.
[[nodiscard]] std::string downloadRecordLine(const Text& videoId, const Text& quality,
                                             long long length, const Text& validator,
                                             const std::wstring& fileName,
                                             const std::string& finishTime);

// What the record holds for the MV's video id and quality, if anything.
[[nodiscard]] std::optional<RecordedDownload> recordedDownload(const MvRecord& record);
// Already there: the record holds the MV's (video id, quality) and its file is in the mv folder
// with the recorded length. Such an MV is never fetched again unless the user asks.
[[nodiscard]] bool downloadedAlready(const MvRecord& record);
// The full name of that file when the MV is already there.
[[nodiscard]] std::optional<std::wstring> downloadedFile(const MvRecord& record);

// Appends the finished file of the MV's task to the record file (flushed) and the table. The
// file is named by the outcome; an MV without a video id is not recorded.
void noteDownloadFinished(const MvRecord& record, const DownloadOutcome& outcome);

#include "app/download_record.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <deque>
#include <unordered_map>
#include <vector>

#include "download/download_files.h"
#include "text/encoding.h"
#include "text/unique_handle.h"

namespace {

// What a line says, as views into the text kept below.
struct Entry {
  long long length = 0;
  std::string_view validator;
  std::string_view fileName;
};

// The record's text as read at start, and the lines appended since (a deque never moves them):
// the table's keys and fields are views into them, so a record of 100,000 lines loads without an
// allocation per line. GUI thread only.
std::string loadedText;
std::deque<std::string> appendedLines;
// By video id and quality joined by a tab (the line's first two fields), UTF-8.
std::unordered_map<std::string_view, Entry> table;

// The record's own first line: read by people, skipped by the program.
constexpr const char8_t* headerLine =
    u8"# Qorvandu 下载记录：视频编号、画质、字节数、校验值、文件名、完成时间，以制表符分隔。"
    u8"删除一行或删除对应的文件，该视频下次会重新下载。\n";

std::string wideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
  return utf8;
}

std::string gbkToUtf8(const Text& gbk) { return wideToUtf8(gbkToWide(gbk)); }

// Strict: a name that does not decode is no name of ours.
std::wstring strictUtf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), size);
  return wide;
}

std::string keyOf(std::string_view videoId, std::string_view quality) {
  std::string key;
  key.reserve(videoId.size() + quality.size() + 1);
  key.append(videoId).append(1, '\t').append(quality);
  return key;
}

// A bare name in the mv folder: no separator, drive, control character, or dots alone.
bool plainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '/' || c == ':') return false;
  return true;
}

// The fields of one line, when it has the record's shape.
bool parseLine(std::string_view line, std::string_view (&fields)[6], long long& length) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return false;
  std::size_t start = 0;
  for (int i = 0; i < 6; ++i) {
    const std::size_t tab = line.find('\t', start);
    if ((tab == std::string_view::npos) != (i == 5)) return false;
    fields[i] = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
    start = tab + 1;
  }
  const std::string_view digits = fields[2];
  if (fields[0].empty() || fields[1].empty() || digits.empty() || digits.size() > 18) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
  return error == std::errc() && end == digits.data() + digits.size() && length >= 0 &&
         plainFileName(fields[4]);
}

// Enters a line of the record into the table, when it has the record's shape; a later line of the
// same video id and quality replaces an earlier one.
void takeLine(std::string_view line) {
  std::string_view fields[6];
  long long length = 0;
  if (!parseLine(line, fields, length)) return;
  // The key is the line's own "id<TAB>quality".
  const std::string_view key(fields[0].data(), fields[0].size() + 1 + fields[1].size());
  table.insert_or_assign(key, Entry{length, fields[3], fields[4]});
}

long long lengthOnDisk(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string nowText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[32] = {};
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

// Appends the line to the record file, after the header when the file is new and after a line end
// when a torn line ends it (so the new line is never glued to it), and flushes it.
bool appendToRecordFile(const std::string& line) {
  // Shared for writing: a second copy of the program appending at the same moment adds its own
  // line (every write goes to the end) instead of losing it.
  const FileHandle file(CreateFileW(downloadRecordPath().c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return false;
  std::string bytes;
  if (size.QuadPart == 0) {
    bytes = reinterpret_cast<const char*>(headerLine);
  } else {
    char last = '\n';
    DWORD read = 0;
    OVERLAPPED at{};
    const long long lastAt = size.QuadPart - 1;
    at.Offset = static_cast<DWORD>(lastAt);
    at.OffsetHigh = static_cast<DWORD>(lastAt >> 32);
    if (ReadFile(file.get(), &last, 1, &read, &at) && read == 1 && last != '\n') bytes = "\n";
  }
  bytes += line;
  DWORD written = 0;
  const bool ok =
      WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  FlushFileBuffers(file.get());
  return ok;
}

}  // namespace

std::wstring downloadRecordPath() {
  return gbkToWide(programFolder() + "\\" + downloadRecordFileName);
}

namespace {

std::size_t loadOwnText(std::string text) {
  table.clear();
  appendedLines.clear();
  loadedText = std::move(text);
  table.reserve(loadedText.size() / 48 + 16);
  // A record saved again by an editor may begin with a byte-order mark.
  std::size_t start = loadedText.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    const std::size_t end = loadedText.find('\n', start);
    // A last line without its line end was torn by a crash: it is left out.
    if (end == std::string::npos) break;
    takeLine(std::string_view(loadedText).substr(start, end - start));
    start = end + 1;
  }
  return table.size();
}

}  // namespace

std::size_t loadDownloadRecordText(std::string_view text) { return loadOwnText(std::string(text)); }

std::size_t loadDownloadRecord() {
  const FileHandle file(CreateFileW(downloadRecordPath().c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size{};
  // Only a regular file, and not one past any sane size (a record of a million lines is ~100 MB).
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size) ||
      size.QuadPart > (256LL << 20)) {
    return loadOwnText({});
  }
  std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!text.empty() &&
      !ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr))
    read = 0;
  text.resize(read);
  return loadOwnText(std::move(text));
}

std::string downloadRecordLine(const Text& videoId, const Text& quality, long long length,
                               const Text& validator, const std::wstring& fileName,
                               const std::string& finishTime) {
  return gbkToUtf8(videoId) + '\t' + gbkToUtf8(quality) + '\t' + std::to_string(length) + '\t' +
         gbkToUtf8(validator) + '\t' + wideToUtf8(fileName) + '\t' + finishTime + '\n';
}

std::optional<RecordedDownload> recordedDownload(const MvRecord& record) {
  if (record.videoId.empty() || table.empty()) return std::nullopt;
  const auto found = table.find(keyOf(gbkToUtf8(record.videoId), gbkToUtf8(record.quality)));
  if (found == table.end()) return std::nullopt;
  const Entry& entry = found->second;
  return RecordedDownload{entry.length, std::string(entry.validator), std::string(entry.fileName)};
}

std::optional<std::wstring> downloadedFile(const MvRecord& record) {
  const std::optional<RecordedDownload> recorded = recordedDownload(record);
  if (!recorded) return std::nullopt;
  const std::wstring name = strictUtf8ToWide(recorded->fileName);
  if (name.empty()) return std::nullopt;
  std::wstring path = gbkToWide(videoFolderPath()) + L"\\" + name;
  if (lengthOnDisk(path) != recorded->length) return std::nullopt;
  return path;
}

bool downloadedAlready(const MvRecord& record) { return downloadedFile(record).has_value(); }

void noteDownloadFinished(const MvRecord& record, const DownloadOutcome& outcome) {
  if (record.videoId.empty() || outcome.widePath.empty()) return;
  // A field with a tab or a line end of its own would break its line.
  for (const Text* field : {&record.videoId, &record.quality, &outcome.validator})
    if (field->find_first_of("\t\r\n") != Text::npos) return;
  const std::wstring& path = outcome.widePath;
  const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  const long long onDisk = lengthOnDisk(path);
  const long long length = onDisk >= 0 ? onDisk : outcome.bytes;
  const std::string line = downloadRecordLine(record.videoId, record.quality, length,
                                              outcome.validator, name, nowText());
  appendToRecordFile(line);
  // Read back as the next start will read it.
  appendedLines.push_back(line);
  takeLine(std::string_view(appendedLines.back()).substr(0, line.size() - 1));
}

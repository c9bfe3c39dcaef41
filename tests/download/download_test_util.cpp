#include "download_test_util.h"

#include <atomic>

namespace dltest {
namespace {
std::atomic<EventRecorder*> activeRecorder{nullptr};
std::atomic<int> folderCounter{0};
}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  path = std::string(base) + "qv-dl-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount64()) + "-" + std::to_string(folderCounter++);
  CreateDirectoryA(path.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  for (const std::string& name : folderEntries(path)) DeleteFileA((path + "\\" + name).c_str());
  RemoveDirectoryA(path.c_str());
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return names;
}

std::string readFile(const std::string& path) {
  std::string bytes;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

EventRecorder::EventRecorder() { activeRecorder = this; }
EventRecorder::~EventRecorder() { activeRecorder = nullptr; }

int EventRecorder::callback(int event, long long a2, long long a3, long long a4, long long) {
  if (EventRecorder* recorder = activeRecorder.load()) {
    std::lock_guard lock(recorder->mutex_);
    recorder->events_.push_back({event, a2, a3, a4});
  }
  return 0;
}

std::vector<Event> EventRecorder::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int EventRecorder::count(int code) const {
  int n = 0;
  for (const Event& event : events()) n += event.code == code;
  return n;
}

bool EventRecorder::waitFor(int code, int timeoutMs) const {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    if (count(code) > 0) return true;
    Sleep(10);
  }
  return count(code) > 0;
}

}  // namespace dltest

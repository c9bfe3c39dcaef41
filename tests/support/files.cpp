/*
 * Gives tests a scratch folder and reads, writes and lists files through the Win32 API. The narrow
 * read and write functions widen their path and hand over to the wide ones, while folderEntries
 * makes its own ANSI listing. Failures come back as empty results or false, so readFile gives the
 * same answer for a missing file and an empty one.
 */
#include "support/files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace testsupport {

namespace {
std::atomic<int> folderCounter{0};
}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  // The process id and tick count separate test processes, and the counter separates folders made
  // within one tick. GetTempPathA ends its result with a backslash, so none is added.
  path = std::string(base) + "qv-test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount64()) + "-" + std::to_string(folderCounter++);
  CreateDirectoryA(path.c_str(), nullptr);
}

// Wide names are used because a name outside the ANSI code page would come back altered from a
// narrow listing and could not be deleted.
TempFolder::~TempFolder() { removeFolder(widen(path)); }

std::wstring widen(const std::string& text) {
  // MultiByteToWideChar treats a length of zero as an error.
  if (text.empty()) return {};
  // The first call only measures. Passing the length keeps the terminator out of the count.
  const int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::vector<std::wstring> wideFolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

void removeFolder(const std::wstring& folder) {
  // The listing is complete and its find handle closed before the first deletion.
  for (const std::wstring& name : wideFolderEntries(folder)) {
    const std::wstring entry = folder + L"\\" + name;
    // A sub-folder (the program's "mv" folder, say) with files of its own.
    if (!DeleteFileW(entry.c_str())) removeFolder(entry);
  }
  // This succeeds only on an empty folder, so an entry that could not be deleted keeps its parents
  // too.
  RemoveDirectoryW(folder.c_str());
}

std::string readWideFile(const std::wstring& path) {
  std::string bytes;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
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
  std::sort(names.begin(), names.end());
  return names;
}

std::string readFile(const std::string& path) { return readWideFile(widen(path)); }

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string windowsPath(std::string path) {
  // "/tmp/a.txt" becomes "Z:\tmp\a.txt", and "a/b" becomes "a\b" without a drive.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool writeWideFile(const std::wstring& path, const std::string& bytes) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // A short write counts as failure.
  return wrote && written == bytes.size();
}

bool writeFile(const std::string& path, const std::string& bytes) {
  return writeWideFile(widen(path), bytes);
}

}  // namespace testsupport

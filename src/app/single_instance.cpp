#include "app/single_instance.h"

#include <cstdint>
#include <cstdio>

#include "app/main_window.h"

namespace {

std::uint64_t folderHash(std::wstring_view folder) {
  std::wstring upper(folder);
  if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  while (!upper.empty() && (upper.back() == L'\\' || upper.back() == L'/')) upper.pop_back();
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (wchar_t unit : upper) {
    // Folding the slash here, after the upper-casing and trimming above, gives "C:/Tools/" and
    // "c:\tools" the same hash.
    hash ^= static_cast<std::uint16_t>(unit == L'/' ? L'\\' : unit);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool isMainWindow(HWND window) {
  char name[64] = {};
  return window && IsWindow(window) && GetClassNameA(window, name, sizeof name) &&
         lstrcmpA(name, kMainWindowClass) == 0;
}

bool sendCommandLine(HWND window, std::wstring_view commandLine) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // This start came from the user and may give the foreground away; the running one may not take
  // it by itself.
  AllowSetForegroundWindow(owner);
  COPYDATASTRUCT data{};
  data.dwData = kCommandLineCopyTag;
  data.cbData = static_cast<DWORD>(commandLine.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(commandLine.data());
  // The send blocks until the window answers or 5 seconds pass, so the text behind lpData only has
  // to live for this call. An answer other than TRUE counts as not delivered, and claimOrHandOver
  // tries again until its deadline.
  DWORD_PTR taken = 0;
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &taken) &&
         taken == TRUE;
}

}  // namespace

std::wstring instanceBlockName(std::wstring_view programFolder) {
  wchar_t name[64] = {};
  std::swprintf(name, 64, L"Local\\Qorvandu.Folder.%016llx",
                static_cast<unsigned long long>(folderHash(programFolder)));
  return name;
}

std::wstring programFolderOfThisProcess() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // A short (8.3) form and the long form of one folder are the same tool. Asked once with room
  // to spare: each asking walks the folders of the path, at every start.
  std::wstring longPath(path.size() + MAX_PATH, L'\0');
  DWORD length =
      GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
  if (length >= longPath.size()) {
    longPath.resize(length);
    length = GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
  }
  if (length > 0 && length < longPath.size()) path = longPath.substr(0, length);
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

ProgramInstance::~ProgramInstance() { release(); }

void ProgramInstance::release() {
  if (shared_) UnmapViewOfFile(shared_);
  shared_ = nullptr;
  mapping_.reset();
}

bool ProgramInstance::claim(const std::wstring& blockName) {
  release();
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(LONG64), blockName.c_str());
  // Opening an existing block succeeds too, so only the last error tells the two cases apart; it
  // is read before a later call can change it.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  mapping_.reset(mapping);
  if (!mapping_) return true;
  shared_ = static_cast<LONG64*>(
      MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG64)));
  if (!shared_) {
    mapping_.reset();
    return true;
  }
  return !existed;
}

void ProgramInstance::publish(HWND window) {
  // Handles keep their meaning in 32 bits, so a 32-bit and a 64-bit build read each other's.
  if (shared_)
    InterlockedExchange64(shared_, static_cast<LONG64>(reinterpret_cast<INT_PTR>(window)));
}

HWND ProgramInstance::runningWindow() const {
  if (!shared_) return nullptr;
  // Exchanging 0 for 0 leaves the value as it is and reads all 64 bits at once, also in a 32-bit
  // build.
  const LONG64 value = InterlockedCompareExchange64(shared_, 0, 0);
  const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
  return isMainWindow(window) ? window : nullptr;
}

StartRole claimOrHandOver(ProgramInstance& instance, const std::wstring& blockName,
                          std::wstring_view commandLine, DWORD timeoutMs) {
  // The deadline is checked only after a failed try, so a timeoutMs of 0 still makes one full
  // attempt.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (instance.claim(blockName)) return StartRole::first;
    const HWND window = instance.runningWindow();
    // Our own view must not keep an ending holder's block alive.
    instance.release();
    if (window && sendCommandLine(window, commandLine)) return StartRole::handedOver;
    if (GetTickCount64() >= deadline) return StartRole::gaveUp;
    Sleep(50);
  }
}

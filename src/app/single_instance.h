// One running window per program folder. Two copies in different folders are different tools
// (each has its own mv folder and links file); a second start in the same folder hands its command
// line to the window already running there and ends.
//
// The first start of a folder creates a small named shared block whose name carries a hash of the
// folder (the kernel decides atomically who is first) and writes its main window's handle into it
// once the window exists. A later start finds the block, reads the handle and sends its command
// line to that window with WM_COPYDATA. The block goes with the last process that holds it, so a
// crashed first start leaves nothing behind.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "text/unique_handle.h"

// The name of the folder's shared block: the folder's path compared without regard to case.
[[nodiscard]] std::wstring instanceBlockName(std::wstring_view programFolder);
// The folder of the running program file, in its long form.
[[nodiscard]] std::wstring programFolderOfThisProcess();

class ProgramInstance {
 public:
  ProgramInstance() = default;
  ~ProgramInstance();
  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;

  // True when this start is the folder's first (or the block could not be made at all, so the
  // program runs as it did before); false when another start of the folder holds the block.
  [[nodiscard]] bool claim(const std::wstring& blockName);
  void release();
  // Tells later starts the window to hand their command lines to (null: none any more).
  void publish(HWND window);
  // The live main window another start has published, or null.
  [[nodiscard]] HWND runningWindow() const;

 private:
  using MappingHandle = KernelHandle;
  MappingHandle mapping_;
  LONG64* shared_ = nullptr;  // the mapped view: one handle value
};

enum class StartRole {
  first,       // this start runs the folder's window
  handedOver,  // the running window took the command line: this start ends
  gaveUp,      // a start holds the folder but showed no window in time: this start ends
};

// Claims the folder for this start, or hands the command line to the window of the start that
// holds it. A holder without a window yet (starting) or any more (ending) is waited for up to
// `timeoutMs`, claiming again meanwhile, since an ending holder gives the folder up.
[[nodiscard]] StartRole claimOrHandOver(ProgramInstance& instance, const std::wstring& blockName,
                                        std::wstring_view commandLine, DWORD timeoutMs);

// The WM_COPYDATA tag of a handed-over command line (UTF-16, without a terminating null).
inline constexpr ULONG_PTR kCommandLineCopyTag = 0x51564331;  // "QVC1"

// The direct child windows of a window, in their order. Each step of a walk over them asks the
// system (under Wine a round trip to its server, as long as a property write), and one paint of a
// window and its controls, or the skinning of a container, walked the same windows again and
// again: while a ChildWindowsPass is open on the thread, each window's children are listed once
// and every later walk of the pass reads that listing. A window destroyed meanwhile stays listed
// (callers ask it IsWindowVisible, GetClassNameA and the like, which answer for a window that is
// gone); one made meanwhile is left out until the next pass: a paint makes none, and the skinning
// makes only scroll covers, which no walk of its pass looks for.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

[[nodiscard]] std::vector<HWND> childWindowsOf(HWND parent);

// A pass is open on this thread.
[[nodiscard]] bool childWindowsPassOpen();

class ChildWindowsPass {
 public:
  ChildWindowsPass();
  ~ChildWindowsPass();
  ChildWindowsPass(const ChildWindowsPass&) = delete;
  ChildWindowsPass& operator=(const ChildWindowsPass&) = delete;

  struct Listings;

 private:
  // Only the outermost pass of a thread keeps listings; passes opened inside it read them.
  std::unique_ptr<Listings> listings_;
};

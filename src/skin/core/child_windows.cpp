#include "skin/core/child_windows.h"

#include <unordered_map>

struct ChildWindowsPass::Listings {
  std::unordered_map<HWND, std::vector<HWND>> children;
};

namespace {

// The listings of the pass open on this thread, or null.
thread_local ChildWindowsPass::Listings* openListings = nullptr;

std::vector<HWND> listChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(parent, child, nullptr, nullptr)) {
    children.push_back(child);
  }
  return children;
}

}  // namespace

std::vector<HWND> childWindowsOf(HWND parent) {
  if (!openListings) return listChildWindows(parent);
  const auto [listed, fresh] = openListings->children.try_emplace(parent);
  if (fresh) listed->second = listChildWindows(parent);
  return listed->second;
}

bool childWindowsPassOpen() { return openListings != nullptr; }

ChildWindowsPass::ChildWindowsPass() {
  if (openListings) return;
  listings_ = std::make_unique<Listings>();
  openListings = listings_.get();
}

ChildWindowsPass::~ChildWindowsPass() {
  if (listings_) openListings = nullptr;
}

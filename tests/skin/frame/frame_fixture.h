// A real top-level window made a skinned frame the way the main window is (during WM_CREATE),
// whose own procedure records every message the skin passes on to it.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "skin/core/skin_record.h"
#include "skin/frame/frame_setup.h"

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct FrameFixtureOptions {
  DWORD boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  int x = 40, y = 40, width = 461, height = 574;
  int captionHeight = 0;
  FrameOptions options;
  bool topmost = false;  // kept above other tests' windows for screen reads
  bool show = true;      // shown without activation
  const char* title = "skinned frame";
};

class SkinnedFrame {
 public:
  explicit SkinnedFrame(const FrameFixtureOptions& options = {});
  ~SkinnedFrame();
  SkinnedFrame(const SkinnedFrame&) = delete;
  SkinnedFrame& operator=(const SkinnedFrame&) = delete;

  [[nodiscard]] HWND window() const { return window_; }
  [[nodiscard]] int index() const;
  // The frame's record (the test fails before using a null one).
  [[nodiscard]] SkinWindowRecord* record() const;

  // Messages that reached the window's own procedure, in order.
  std::vector<Received> received;
  // How many of them were `message` (with this wParam, when given).
  [[nodiscard]] int count(UINT message) const;
  [[nodiscard]] int count(UINT message, WPARAM wParam) const;
  // WM_SYSCOMMAND and WM_NCLBUTTONDOWN reach the default procedure only when this is set (no
  // modal move or size loop, no real maximize otherwise).
  bool passCommands = false;
  // Called for every message the own procedure receives, before the default handling; true
  // swallows the message.
  std::function<bool(HWND, UINT, WPARAM, LPARAM)> hook;

  [[nodiscard]] COLORREF backPixel(int x, int y) const;
  [[nodiscard]] COLORREF snapshotPixel(int x, int y) const;
  // The pixel on screen at client (x, y).
  [[nodiscard]] COLORREF screenPixel(int x, int y) const;
  // Sends a mouse message at client (x, y).
  LRESULT mouse(UINT message, int x, int y);

 private:
  static LRESULT CALLBACK ownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  const FrameFixtureOptions* creating_ = nullptr;
};

// The back buffer's pixels, row by row (tests compare renders and animation steps).
[[nodiscard]] std::vector<COLORREF> backBufferPixels(const SkinWindowRecord& record, int width,
                                                     int height);
// Bounding box of the pixels that differ between two such copies; empty when none do.
[[nodiscard]] RECT changedArea(const std::vector<COLORREF>& before,
                               const std::vector<COLORREF>& after, int width);

// Starts the skin with the main window's theme and options.
void useMainWindowTheme();

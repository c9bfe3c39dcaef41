// The player of one animated picture on a panel: a thread that shows the frames in a loop over
// the panel's image, each for its own delay.
//
// Crossing threads: the thread and the GUI thread share one block (held by both through a
// shared_ptr, so it outlives whichever lets go last). Everything the thread reads is in it: a copy
// of the picture, the place, a copy of the panel's image under the place, and the flags. The
// picture and the place never change while the thread runs; the panel image copy and the flag
// that forbids drawing on the host are behind a mutex that each side holds only for a GDI copy
// (never while waiting for the other). Once `stop` has returned the thread draws nothing more on
// the host, so the host may be destroyed and the panel record freed.
#pragma once

#include <windows.h>

#include <memory>

#include "text/types.h"
#include "text/unique_handle.h"

struct PlayerShared;

class AnimationPlayer {
 public:
  // Starts the thread; the panel's current image (`panelDc`, may be null) is copied under the
  // place first.
  AnimationPlayer(HWND host, const ByteSet& picture, const RECT& place, HDC panelDc);
  // Stops the thread (as stop with the detach wait).
  ~AnimationPlayer();
  AnimationPlayer(const AnimationPlayer&) = delete;
  AnimationPlayer& operator=(const AnimationPlayer&) = delete;

  [[nodiscard]] bool running() const;
  // The panel was painted again: the frames are laid over its new image.
  void panelRepainted(HDC panelDc);
  // Asks the thread to end and waits up to `waitMs` while delivering the messages sent to this
  // thread. With `restorePanel` the thread shows the panel under the place as it ends; without it
  // (the host is going) it draws nothing more. True when the thread has ended within the wait;
  // either way it never draws on the host again after a detach-stop, and never anything but the
  // panel after a restore-stop.
  bool stop(DWORD waitMs, bool restorePanel);

  // Frames drawn so far and the last frame shown (-1 before the first).
  [[nodiscard]] int framesShown() const;
  [[nodiscard]] int lastFrame() const;

 private:
  std::shared_ptr<PlayerShared> shared_;
  KernelHandle thread_;
};

// Animation threads started and not yet ended, whether or not their player still waits for them.
[[nodiscard]] int runningAnimationThreads();

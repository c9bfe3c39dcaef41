#include "skin/widgets/animation_player.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"
#include "text/sent_messages.h"
#include "text/thread_start.h"

struct PlayerShared {
  // Fixed before the thread starts.
  HWND host = nullptr;
  ByteSet picture;
  RECT place{};
  KernelHandle wake;  // set when the thread must end its frame wait early

  std::atomic<bool> stop{false};
  std::atomic<int> framesShown{0};
  std::atomic<int> lastFrame{-1};

  std::mutex mutex;
  BufferDc panel;             // the panel under the place (mutex)
  int panelGeneration = 0;    // counts the copies of the panel (mutex)
  bool hostReleased = false;  // the thread may no longer draw on the host (mutex)

  [[nodiscard]] int width() const { return place.right - place.left; }
  [[nodiscard]] int height() const { return place.bottom - place.top; }
};

namespace {

constexpr int kDefaultDelay = 10;  // hundredths, for a picture that gives none (or 0)

std::atomic<int> playerThreads{0};  // started and not yet at their end

// Copies a memory DC of the place's size onto the host at the place. Caller holds the mutex.
void showOnHost(PlayerShared& shared, HDC source) {
  const WindowDc dc(shared.host, GetDCEx(shared.host, nullptr, DCX_CACHE | DCX_CLIPCHILDREN));
  if (!dc) return;
  BitBlt(dc.get(), shared.place.left, shared.place.top, shared.width(), shared.height(), source, 0,
         0, SRCCOPY);
}

// The frames laid over the panel, ready to be shown. Small animations keep every frame composed
// (a frame then costs one copy to the screen); larger ones compose the frame to show each time.
class ComposedFrames {
 public:
  ComposedFrames(PlayerShared& shared, GdipImage& image, UINT count)
      : shared_(shared), image_(image), count_(count) {
    const int w = shared.width(), h = shared.height();
    const bool keepAll = static_cast<double>(count) * w * h * 4 <= kKeptFramesBytes;
    dcs_.resize(keepAll ? count : 1);
    base_.select(createDib32(w, h));
    for (BufferDc& dc : dcs_) dc.select(createDib32(w, h));
  }
  [[nodiscard]] bool ready() const { return base_.dc() && dcs_.back().dc(); }

  // The frame over the panel as last painted.
  HDC frame(UINT index) {
    int generation = 0;
    {
      const std::lock_guard lock(shared_.mutex);
      generation = shared_.panelGeneration;
      if (generation != generation_)
        BitBlt(base_.dc(), 0, 0, shared_.width(), shared_.height(), shared_.panel.dc(), 0, 0,
               SRCCOPY);
    }
    if (dcs_.size() == 1) {
      compose(dcs_[0], index);
      generation_ = generation;
      return dcs_[0].dc();
    }
    if (generation != generation_) {
      for (UINT i = 0; i < count_; ++i) compose(dcs_[i], i);
      generation_ = generation;
    }
    return dcs_[index].dc();
  }

 private:
  static constexpr double kKeptFramesBytes = 4.0 * 1024 * 1024;

  void compose(BufferDc& target, UINT index) {
    const int w = shared_.width(), h = shared_.height();
    BitBlt(target.dc(), 0, 0, w, h, base_.dc(), 0, 0, SRCCOPY);
    image_.selectFrame(kFrameDimensionTime, index);
    GdipGraphics graphics;
    graphics.createFromHdc(target.dc());
    graphics.drawImageRectRect(image_, 0, 0, static_cast<REAL>(w), static_cast<REAL>(h));
  }

  PlayerShared& shared_;
  GdipImage& image_;
  UINT count_;
  BufferDc base_;
  std::vector<BufferDc> dcs_;
  int generation_ = -1;
};

void play(PlayerShared& shared) {
  GdipImage image;
  if (!image.loadFromBytes(shared.picture)) return;
  const UINT frames = std::max(1u, image.frameCount());
  std::vector<int> delays;
  image.frameDelays(delays);
  ComposedFrames composed(shared, image, frames);
  if (!composed.ready()) return;
  for (UINT i = 0; !shared.stop.load(); i = (i + 1) % frames) {
    const HDC frame = composed.frame(i);
    {
      const std::lock_guard lock(shared.mutex);
      if (shared.stop.load() || shared.hostReleased) break;
      showOnHost(shared, frame);
    }
    shared.lastFrame.store(static_cast<int>(i));
    shared.framesShown.fetch_add(1);
    const int delay = i < delays.size() && delays[i] > 0 ? delays[i] : kDefaultDelay;
    WaitForSingleObject(shared.wake.get(), static_cast<DWORD>(delay) * 10);
  }
}

// The last frame gives way to the panel, unless the host is going. Also where an animation ends
// early (out of memory for a frame).
void giveWayToPanel(PlayerShared& shared) {
  const std::lock_guard lock(shared.mutex);
  if (!shared.hostReleased && shared.panel.dc()) showOnHost(shared, shared.panel.dc());
}

void playThenGiveWay(PlayerShared& shared) {
  play(shared);
  giveWayToPanel(shared);
  --playerThreads;
}

void playFailed(PlayerShared& shared) {
  giveWayToPanel(shared);
  --playerThreads;
}

void copyPanel(PlayerShared& shared, HDC panelDc) {
  if (!panelDc || !shared.panel.dc()) return;
  const std::lock_guard lock(shared.mutex);
  BitBlt(shared.panel.dc(), 0, 0, shared.width(), shared.height(), panelDc, shared.place.left,
         shared.place.top, SRCCOPY);
  ++shared.panelGeneration;
}

}  // namespace

AnimationPlayer::AnimationPlayer(HWND host, const ByteSet& picture, const RECT& place, HDC panelDc)
    : shared_(std::make_shared<PlayerShared>()) {
  PlayerShared& shared = *shared_;
  shared.host = host;
  shared.picture = picture;
  shared.place = place;
  shared.wake.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  shared.panel.select(createDib32(shared.width(), shared.height()));
  copyPanel(shared, panelDc);
  if (!shared.wake || !shared.panel.dc()) return;
  ++playerThreads;
  thread_ = startSharedThread<playThenGiveWay, playFailed>(ThreadRole::animation, shared_);
  if (!thread_) --playerThreads;
}

AnimationPlayer::~AnimationPlayer() { stop(200, false); }

bool AnimationPlayer::running() const {
  return thread_ && WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT;
}

void AnimationPlayer::panelRepainted(HDC panelDc) { copyPanel(*shared_, panelDc); }

bool AnimationPlayer::stop(DWORD waitMs, bool restorePanel) {
  if (!thread_) return true;
  PlayerShared& shared = *shared_;
  {
    // Under the mutex: a frame being drawn is finished first, and no later one is started.
    const std::lock_guard lock(shared.mutex);
    shared.stop.store(true);
    if (!restorePanel) shared.hostReleased = true;
  }
  SetEvent(shared.wake.get());
  const bool ended = waitForObjectDelivering(thread_.get(), waitMs);
  if (!ended) {
    // It ends at its next check, holding its own reference to all it reads; from now on it may
    // not touch the host, which can go at any time.
    const std::lock_guard lock(shared.mutex);
    shared.hostReleased = true;
  }
  thread_.reset();
  return ended;
}

int runningAnimationThreads() { return playerThreads.load(); }

int AnimationPlayer::framesShown() const { return shared_->framesShown.load(); }

int AnimationPlayer::lastFrame() const { return shared_->lastFrame.load(); }

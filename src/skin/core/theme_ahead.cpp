#include "skin/core/theme_ahead.h"

#include <condition_variable>  // and std::chrono's durations: <chrono> itself does not build
                               // with the program's execution character set
#include <memory>
#include <mutex>

#include "graphics/gdip_image.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"
#include "skin/core/picture_average.h"
#include "skin/core/theme_layer.h"
#include "text/thread_start.h"

namespace {

// A render that waits longer than this paints the theme itself rather than look frozen.
constexpr std::chrono::milliseconds kLongestTake{2000};

struct AheadBlock {
  // Fixed before the thread starts.
  ThemeAhead ahead;
  int dpi = kBaseDpi;

  std::mutex mutex;
  std::condition_variable changed;
  bool averaged = false;  // (mutex)
  bool finished = false;  // (mutex)
  // Set by a take or a drop: a title not offered by then is not waited for (mutex).
  bool closed = false;
  COLORREF average = 0;                // (mutex)
  std::optional<TitleAhead> title;     // offered by the GUI thread, taken by the thread (mutex)
  bool titleTaken = false;             // (mutex)
  std::optional<TitleBandAhead> band;  // handed over once finished (mutex)
  // Handed over once finished, when the thread uses them no more (mutex).
  std::unique_ptr<GdipBitmap> picture;
  BufferDc layer;
  std::vector<std::pair<ByteSet, std::unique_ptr<GdipBitmap>>> pictures;
};

// A decode kept among the decoded pictures, which are not paint-time objects; null when the bytes
// do not decode.
std::unique_ptr<GdipBitmap> decodeToKeep(std::string_view bytes) {
  auto picture = std::make_unique<GdipBitmap>();
  if (!picture->loadFromBytes(bytes)) return nullptr;
  picture->leaveCount();
  return picture;
}

// The title band over the layer's top rows; nothing when the title does not fit the layer.
std::optional<TitleBandAhead> drawTitleBand(HDC layer, int layerWidth, int layerHeight,
                                            const TitleAhead& title) {
  if (!title.paint || title.width != layerWidth || title.bandHeight <= 0 ||
      title.bandHeight > layerHeight)
    return std::nullopt;
  TitleBandAhead band{.key = title.key, .width = title.width, .height = title.bandHeight};
  band.background.select(createDib32(band.width, band.height));
  band.result.select(createDib32(band.width, band.height));
  if (!band.background.bitmap() || !band.result.bitmap()) return std::nullopt;
  BitBlt(band.background.dc(), 0, 0, band.width, band.height, layer, 0, 0, SRCCOPY);
  BitBlt(band.result.dc(), 0, 0, band.width, band.height, layer, 0, 0, SRCCOPY);
  title.paint(band.result.dc(), band.width, band.height);
  GdiFlush();
  return band;
}

// The title offered for the window, waited for until a take or a drop closes the offers.
std::optional<TitleAhead> offeredTitle(AheadBlock& block) {
  std::unique_lock lock(block.mutex);
  block.changed.wait_for(lock, kLongestTake,
                         [&block] { return block.title.has_value() || block.closed; });
  block.titleTaken = true;
  return std::move(block.title);
}

void prepare(AheadBlock& block) {
  const ThemeAhead& ahead = block.ahead;
  std::unique_ptr<GdipBitmap> picture = decodeToKeep(ahead.pictureBytes);
  const COLORREF average = ahead.average ? *ahead.average : sampledAverageColour(picture.get());
  {
    const std::lock_guard lock(block.mutex);
    block.average = average;
    block.averaged = true;
  }
  block.changed.notify_all();

  BufferDc layer;
  if (ahead.paint && ahead.width > 0 && ahead.height > 0) {
    layer.select(createDib32(ahead.width, ahead.height));
    if (layer.bitmap())
      ahead.paint(layer.dc(), ahead.width, ahead.height,
                  ThemeLook{.colour = average, .picture = picture.get(), .mode = ahead.mode});
  }
  std::vector<std::pair<ByteSet, std::unique_ptr<GdipBitmap>>> pictures;
  for (const ByteSet& bytes : ahead.pictures) pictures.emplace_back(bytes, decodeToKeep(bytes));
  std::optional<TitleBandAhead> band;
  if (layer.bitmap()) {
    if (const std::optional<TitleAhead> title = offeredTitle(block))
      band = drawTitleBand(layer.dc(), ahead.width, ahead.height, *title);
  }
  {
    const std::lock_guard lock(block.mutex);
    block.picture = std::move(picture);
    block.band = std::move(band);
    block.pictures = std::move(pictures);
    if (layer.bitmap()) block.layer = std::move(layer);
    block.finished = true;
  }
  block.changed.notify_all();
}

void prepareFailed(AheadBlock& block) {
  {
    const std::lock_guard lock(block.mutex);
    block.finished = true;
  }
  block.changed.notify_all();
}

// No more titles are offered: a thread waiting for one goes on.
void closeOffers(AheadBlock& block) {
  {
    const std::lock_guard lock(block.mutex);
    block.closed = true;
  }
  block.changed.notify_all();
}

// The preparation under way (GUI thread only).
struct Pending {
  std::shared_ptr<AheadBlock> block;
  KernelHandle thread;
  bool gaveUp = false;
};
Pending pending;
// The title band the last preparation drew, until the render looks for it (GUI thread only).
std::optional<TitleBandAhead> preparedTitle;

// How long a take may wait: once one has waited in vain, later ones only look.
std::chrono::milliseconds takeWait() {
  return pending.gaveUp ? std::chrono::milliseconds(0) : kLongestTake;
}

void endPending() {
  // Once finished the thread only drops its reference and returns.
  if (pending.thread) WaitForSingleObject(pending.thread.get(), INFINITE);
  pending = Pending{};
}

}  // namespace

void startThemeAhead(const ThemeAhead& ahead) {
  dropThemeAhead();
  auto block = std::make_shared<AheadBlock>();
  block->ahead = ahead;
  block->dpi = skinDpi();
  KernelHandle thread = startSharedThread<prepare, prepareFailed>(ThreadRole::themeAhead, block);
  if (!thread) return;
  pending.block = std::move(block);
  pending.thread = std::move(thread);
}

std::optional<COLORREF> takeThemeAheadAverage(std::string_view pictureBytes) {
  if (!pending.block || pending.block->ahead.pictureBytes != pictureBytes) return std::nullopt;
  AheadBlock& block = *pending.block;
  std::unique_lock lock(block.mutex);
  const auto averaged = [&block] { return block.averaged || block.finished; };
  if (!block.changed.wait_for(lock, takeWait(), averaged)) {
    pending.gaveUp = true;
    return std::nullopt;
  }
  if (!block.averaged) return std::nullopt;
  return block.average;
}

void takeThemeAhead() {
  if (!pending.block) return;
  AheadBlock& block = *pending.block;
  closeOffers(block);
  {
    std::unique_lock lock(block.mutex);
    // Not finished in time: the render paints the theme itself, and the preparation is dropped
    // at the next start or when GDI+ ends.
    const auto finished = [&block] { return block.finished; };
    if (!block.changed.wait_for(lock, takeWait(), finished)) {
      pending.gaveUp = true;
      return;
    }
  }
  const ThemeAhead& ahead = block.ahead;
  const std::string_view bytes = ahead.pictureBytes;
  // A picture decoded meanwhile on the GUI thread stays the one kept.
  if (block.picture) keepDecodedPicture(bytes, std::move(block.picture));
  for (auto& [pictureBytes, picture] : block.pictures)
    if (picture) keepDecodedPicture(pictureBytes, std::move(picture));
  // Painted at another scale than the window now has, the layer would show wrong outlines.
  if (block.layer.bitmap() && block.dpi == skinDpi()) {
    keepThemeLayer(ThemeLayerFor{.colour = block.average, .mode = ahead.mode, .picture = bytes},
                   ahead.layerKind, ahead.width, ahead.height, std::move(block.layer));
    preparedTitle = std::move(block.band);
  }
  endPending();
}

void offerTitleAhead(TitleAhead title) {
  if (!pending.block) return;
  AheadBlock& block = *pending.block;
  {
    const std::lock_guard lock(block.mutex);
    if (block.titleTaken || block.closed) return;
    block.title = std::move(title);
  }
  block.changed.notify_all();
}

std::optional<TitleBandAhead> takeTitleAhead(std::string_view key, int width, int height) {
  std::optional<TitleBandAhead> band = std::move(preparedTitle);
  preparedTitle.reset();
  if (!band || band->key != key || band->width != width || band->height != height)
    return std::nullopt;
  return band;
}

void dropThemeAhead() {
  preparedTitle.reset();
  if (!pending.block) return;
  AheadBlock& block = *pending.block;
  closeOffers(block);
  {
    std::unique_lock lock(block.mutex);
    block.changed.wait(lock, [&block] { return block.finished; });
  }
  endPending();
}

bool themeAheadPending() { return pending.block != nullptr; }

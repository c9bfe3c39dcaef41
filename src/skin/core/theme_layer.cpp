#include "skin/core/theme_layer.h"

#include <map>
#include <string_view>
#include <tuple>

#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"

namespace {

// What a layer shows: the theme (colour, placement, picture) and the window's kind and size. The
// picture enters by a hash of its bytes, so a theme set by any path is noticed.
struct LayerKey {
  COLORREF colour;
  int mode;
  std::size_t picture;
  int kind, width, height;
  auto operator<=>(const LayerKey&) const = default;
};

// A few sizes at most are alive at once (the main window, a message box); beyond that the kept
// layers are dropped rather than grown without end.
constexpr std::size_t kMostLayers = 8;

std::map<LayerKey, BufferDc>& layers() {
  static std::map<LayerKey, BufferDc> kept;
  return kept;
}

LayerKey keyFor(COLORREF colour, int mode, std::string_view picture, int kind, int width,
                int height) {
  return LayerKey{colour, mode, std::hash<std::string_view>{}(picture), kind, width, height};
}

std::map<LayerKey, BufferDc>::iterator keepLayer(const LayerKey& key, BufferDc layer) {
  auto& kept = layers();
  if (kept.size() >= kMostLayers) kept.clear();
  return kept.emplace(key, std::move(layer)).first;
}

}  // namespace

bool copyThemeLayer(HDC dc, const ThemeLayerFor& theme, int kind, int width, int height,
                    const std::function<void(HDC layer)>& paint) {
  if (!dc || width <= 0 || height <= 0) return false;
  const LayerKey key = keyFor(theme.colour, theme.mode, theme.picture, kind, width, height);
  auto found = layers().find(key);
  if (found == layers().end()) {
    BufferDc layer;
    layer.select(createDib32(width, height));
    if (!layer.bitmap()) return false;
    paint(layer.dc());
    found = keepLayer(key, std::move(layer));
  }
  return BitBlt(dc, 0, 0, width, height, found->second.dc(), 0, 0, SRCCOPY) != FALSE;
}

void keepThemeLayer(const ThemeLayerFor& theme, int kind, int width, int height, BufferDc layer) {
  if (!layer.bitmap() || width <= 0 || height <= 0) return;
  const LayerKey key = keyFor(theme.colour, theme.mode, theme.picture, kind, width, height);
  if (!layers().contains(key)) keepLayer(key, std::move(layer));
}

void forgetThemeLayers() { layers().clear(); }

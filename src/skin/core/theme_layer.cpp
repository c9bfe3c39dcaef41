#include "skin/core/theme_layer.h"

#include <map>
#include <string_view>
#include <tuple>

#include "skin/core/gdi_handles.h"
#include "skin/core/memory_dc.h"
#include "skin/core/skin_state.h"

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

}  // namespace

bool copyThemeLayer(HDC dc, int kind, int width, int height,
                    const std::function<void(HDC layer)>& paint) {
  if (!dc || width <= 0 || height <= 0) return false;
  const LayerKey key{skin.themeColour,
                     skin.imageMode,
                     std::hash<std::string_view>{}(skin.themePicture),
                     kind,
                     width,
                     height};
  auto& kept = layers();
  auto found = kept.find(key);
  if (found == kept.end()) {
    BufferDc layer;
    layer.select(createDib32(width, height));
    if (!layer.bitmap()) return false;
    paint(layer.dc());
    if (kept.size() >= kMostLayers) kept.clear();
    found = kept.emplace(key, std::move(layer)).first;
  }
  return BitBlt(dc, 0, 0, width, height, found->second.dc(), 0, 0, SRCCOPY) != FALSE;
}

void forgetThemeLayers() { layers().clear(); }

#include "skin/core/skin_state.h"

#include <functional>
#include <optional>
#include <random>
#include <utility>

#include "graphics/gdip_image.h"
#include "skin/core/decoded_pictures.h"

SkinState skin;

namespace {
constexpr int kAverageSamples = 2000;
COLORREF sampledAverageColour(std::string_view pictureBytes, std::string_view pictureFile);
}  // namespace

ULONG_PTR startGdiplus(UINT32 version) {
  Gdiplus::GdiplusStartupInput input{};
  input.GdiplusVersion = version;
  input.DebugEventCallback = nullptr;
  input.SuppressBackgroundThread = FALSE;
  input.SuppressExternalCodecs = FALSE;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) token = 0;
  skin.gdiplusToken = token;
  return token;
}

void stopGdiplus(ULONG_PTR token, bool useGiven) {
  if (!useGiven) {
    token = skin.gdiplusToken;
    skin.gdiplusToken = 0;
  }
  if (!token) return;
  // Kept pictures are GDI+ objects: they go while GDI+ still runs.
  forgetDecodedPictures();
  Gdiplus::GdiplusShutdown(token);
}

void skinModuleStart() {
  startGdiplus(1);
  skin.guiThreadId = GetCurrentThreadId();
  const HINSTANCE module = GetModuleHandleA(nullptr);
  skin.programIcon = LoadIconA(module, MAKEINTRESOURCEA(0x81));
  if (!skin.programIcon) skin.programIcon = LoadIconA(module, "DEFAULT_ICON");
  skin.firstSizePending = true;
  skin.skinChildControls = true;
  skin.washAlpha = 160;
  skin.accentColour = kDefaultAccentColour;
  skin.trackBarStyle = 1;
  skin.listOption = true;
}

COLORREF themeAverageColour(std::string_view pictureBytes, std::string_view pictureFile) {
  // Once per picture: setting the same theme again (every message box's set-up does) neither
  // decodes nor samples it again. GUI thread only, like every theme set-up.
  static std::optional<std::pair<std::size_t, COLORREF>> last;
  const std::size_t key = pictureFile.empty() ? std::hash<std::string_view>{}(pictureBytes)
                                              : std::hash<std::string_view>{}(pictureFile) ^ 1;
  if (last && last->first == key) return last->second;
  const COLORREF average = sampledAverageColour(pictureBytes, pictureFile);
  last.emplace(key, average);
  return average;
}

namespace {

COLORREF sampledAverageColour(std::string_view pictureBytes, std::string_view pictureFile) {
  GdipBitmap fromFile;
  if (!pictureFile.empty()) fromFile.loadFromFile(pictureFile);
  // Picture bytes are sampled from the kept decode that the first render then draws: the theme
  // is decoded once at start-up, not twice.
  const GdipBitmap* decoded = pictureFile.empty() ? decodedPicture(pictureBytes) : &fromFile;
  const int width = decoded ? static_cast<int>(decoded->width()) : 0;
  const int height = decoded ? static_cast<int>(decoded->height()) : 0;
  unsigned long red = 0, green = 0, blue = 0;
  if (width > 0 && height > 0) {
    const GdipBitmap& picture = *decoded;
    // Seeded once per call: reseeding from the clock before every draw would sample one pixel.
    std::mt19937 generator(GetTickCount());
    std::uniform_int_distribution<int> xs(0, width - 1), ys(0, height - 1);
    for (int i = 0; i < kAverageSamples; ++i) {
      const ARGB pixel = picture.getPixel(xs(generator), ys(generator));
      red += (pixel >> 16) & 0xFF;
      green += (pixel >> 8) & 0xFF;
      blue += pixel & 0xFF;
    }
  }
  return RGB(red / kAverageSamples, green / kAverageSamples, blue / kAverageSamples);
}

}  // namespace

void setSkinOptions(const SkinOptions& options) {
  skin.skinChildControls = options.skinChildControls;
  skin.washAlpha = options.washAlpha.value_or(160);
  skin.transparentBackgrounds = options.washAlpha.has_value();
  skin.trackBarStyle = options.trackBarStyle.value_or(1);
}

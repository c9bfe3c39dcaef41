#include "skin/core/skin_state.h"

#include <functional>
#include <optional>
#include <utility>

#include "graphics/gdip_image.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/picture_average.h"
#include "skin/core/theme_ahead.h"

SkinState skin;

namespace {
COLORREF averageOfPicture(std::string_view pictureBytes, std::string_view pictureFile);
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
  // Kept pictures are GDI+ objects: they go while GDI+ still runs, and so does the preparation
  // that is making one.
  dropThemeAhead();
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

ThemeLayerFor themeInUse() {
  return ThemeLayerFor{
      .colour = skin.themeColour, .mode = skin.imageMode, .picture = skin.themePicture};
}

namespace {

// Once per picture: setting the same theme again (every message box's set-up does) neither
// decodes nor samples it again. GUI thread only, like every theme set-up.
std::optional<std::pair<std::size_t, COLORREF>> lastAverage;

std::size_t averageKey(std::string_view pictureBytes, std::string_view pictureFile) {
  return pictureFile.empty() ? std::hash<std::string_view>{}(pictureBytes)
                             : std::hash<std::string_view>{}(pictureFile) ^ 1;
}

}  // namespace

COLORREF themeAverageColour(std::string_view pictureBytes, std::string_view pictureFile) {
  const std::size_t key = averageKey(pictureBytes, pictureFile);
  if (lastAverage && lastAverage->first == key) return lastAverage->second;
  const COLORREF average = averageOfPicture(pictureBytes, pictureFile);
  lastAverage.emplace(key, average);
  return average;
}

std::optional<COLORREF> keptThemeAverageColour(std::string_view pictureBytes) {
  if (lastAverage && lastAverage->first == averageKey(pictureBytes, {})) return lastAverage->second;
  return std::nullopt;
}

namespace {

COLORREF averageOfPicture(std::string_view pictureBytes, std::string_view pictureFile) {
  if (pictureFile.empty()) {
    // Sampled ahead while the window was made, or from the kept decode that the first render
    // then draws: the theme is decoded once at start-up, not twice.
    if (const auto ahead = takeThemeAheadAverage(pictureBytes)) return *ahead;
    return sampledAverageColour(decodedPicture(pictureBytes));
  }
  GdipBitmap fromFile;
  fromFile.loadFromFile(pictureFile);
  return sampledAverageColour(&fromFile);
}

}  // namespace

void setSkinOptions(const SkinOptions& options) {
  skin.skinChildControls = options.skinChildControls;
  skin.washAlpha = options.washAlpha.value_or(160);
  skin.transparentBackgrounds = options.washAlpha.has_value();
  skin.trackBarStyle = options.trackBarStyle.value_or(1);
}

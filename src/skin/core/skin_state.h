// The skin's process-wide state: theme, colours and switches, GDI+ start-up and shut-down, and
// the module start that runs before any window exists. GUI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "skin/core/picture_placement.h"
#include "skin/core/theme_layer.h"
#include "text/types.h"

inline constexpr COLORREF kDefaultAccentColour = 0xDDCA22;

// How the theme picture is laid into a window: the placements under the theme's names.
inline constexpr int kImageAtOrigin = kPictureTopLeft;
inline constexpr int kImageTopRight = kPictureTopRight;
inline constexpr int kImageCentred = kPictureCentred;
inline constexpr int kImageStretched = kPictureStretched;
inline constexpr int kImageTiledAlongTop = kPictureTiled;

struct SkinState {
  ByteSet themePicture;
  COLORREF themeColour = 0;
  COLORREF accentColour = kDefaultAccentColour;
  int imageMode = kImageAtOrigin;
  bool skinChildControls = true;
  bool transparentBackgrounds = false;
  int washAlpha = 160;
  int trackBarStyle = 1;
  bool listOption = true;  // set at module start; no painter reads it (kept with the options)
  int borderWidth = 3;
  int hoveredCaptionButton = 0;
  bool firstSizePending = true;
  HICON programIcon = nullptr;
  ULONG_PTR gdiplusToken = 0;
  DWORD guiThreadId = 0;  // the thread that started the skin; only its message boxes are skinned
};

extern SkinState skin;

// Starts GDI+, loads the program icon and sets the defaults. Once, before any window exists.
void skinModuleStart();
// GdiplusStartup with the version; keeps the token and returns it (0 on failure).
ULONG_PTR startGdiplus(UINT32 version = 1);
// Shuts GDI+ down with the given token, or with the kept one (cleared) when useGiven is false.
void stopGdiplus(ULONG_PTR token, bool useGiven);

// The theme the skinned windows show now, as its layers are kept.
[[nodiscard]] ThemeLayerFor themeInUse();

// Average colour of 2000 random pixels of the picture (bytes, or a file when a path is given);
// black when it cannot be decoded.
[[nodiscard]] COLORREF themeAverageColour(std::string_view pictureBytes,
                                          std::string_view pictureFile = {});

// The average colour themeAverageColour keeps for the picture bytes, when it has sampled them.
[[nodiscard]] std::optional<COLORREF> keptThemeAverageColour(std::string_view pictureBytes);

struct SkinOptions {
  bool skinChildControls = true;
  // A wash alpha also turns transparent control backgrounds on; without one the default 160.
  std::optional<int> washAlpha;
  std::optional<int> trackBarStyle;  // the default 1 when not given
};
void setSkinOptions(const SkinOptions& options);

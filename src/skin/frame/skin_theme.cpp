/*
 * Installs a theme in the shared skin state and has the visible windows drawn again. The theme
 * colour is settled before the accent, which may copy it, and the windows come last, once the
 * whole state is in place.
 */
#include "skin/frame/skin_theme.h"

#include "graphics/gdip_image.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/frame/frame_render.h"

void setSkinTheme(const SkinTheme& theme) {
  const bool hasPicture = theme.pictureFile.has_value() || !theme.pictureBytes.empty();
  if (!hasPicture && !theme.backColour) return;

  if (hasPicture) {
    skin.themeColour = theme.backColour
                           ? *theme.backColour
                           : themeAverageColour(theme.pictureBytes, theme.pictureFile.value_or(""));
    skin.imageMode = theme.mode.value_or(kImageTiledAlongTop);
    if (theme.pictureFile) {
      GdipImage image;
      image.loadFromFile(*theme.pictureFile);
      // A file is turned into PNG bytes, so the state holds bytes whichever way the picture was
      // given and does not depend on the file later.
      skin.themePicture = image.saveToBytes(kImageFormatPng);
    } else {
      skin.themePicture = theme.pictureBytes;
    }
  } else {
    skin.themePicture.clear();
    skin.themeColour = theme.backColour ? *theme.backColour : GetSysColor(COLOR_BTNFACE);
  }

  if (theme.accentColour && *theme.accentColour == -1) {
    skin.accentColour = skin.themeColour;
  } else {
    skin.accentColour =
        theme.accentColour ? static_cast<COLORREF>(*theme.accentColour) : kDefaultAccentColour;
  }

  for (int index = 1; index <= skinWindowCount(); ++index) {
    SkinWindowRecord* record = skinRecordAt(index);
    if (record && IsWindowVisible(record->window)) refreshAfterThemeChange(index);
  }
}

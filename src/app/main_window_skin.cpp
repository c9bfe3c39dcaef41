#include "app/main_window_skin.h"

#include "skin/core/pictures.h"
#include "skin/core/skin_state.h"

void applyMainWindowSkin() {
  setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kImageStretched});
  // A wash alpha of 0 also switches transparent control backgrounds on.
  setSkinOptions(true, 0, 0);
}

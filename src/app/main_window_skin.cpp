#include "app/main_window_skin.h"

#include "app/controls.h"
#include "skin/core/frame_setup.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_record.h"
#include "skin/core/skin_state.h"

void applyMainWindowSkin() {
  setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kImageStretched});
  // A wash alpha of 0 also switches transparent control backgrounds on.
  setSkinOptions(true, 0, 0);
  // Caption height 0 gives the smallest caption band (25 pixels).
  skinFrame(MainWindow, 0, FrameOptions{.showTitle = true});
  setCloseEffect(MainWindow, kCloseEffectShrink);
  // White title with a pure blue glow (0xFF0000 is blue as a GDI colour).
  setTitleStyle(MainWindow, TitleStyle{.colour = 0xFFFFFF, .glowColour = 0xFF0000, .glow = true});
}

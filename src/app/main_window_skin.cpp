/*
 * Dresses the plain main window in its skin and keeps that skin in step with the screen's scale.
 * Work starts while the window is being created: the theme picture goes to a background
 * preparation before the controls exist. Once they do, the theme and options are set, then the
 * frame, then the panel, groups, labels, page bar and logo that sit on it. A scale change
 * afterwards only resizes what was built. Clicks on the page bar come back here and switch the tab
 * control's page.
 */
#include "app/main_window_skin.h"

#include "app/controls.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "skin/controls/label_skin.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_record.h"
#include "skin/core/skin_state.h"
#include "skin/core/theme_ahead.h"
#include "skin/core/theme_layer.h"
#include "skin/frame/frame_render.h"
#include "skin/frame/frame_setup.h"
#include "skin/frame/skin_theme.h"

namespace {

// The page bar's buttons at 96 dpi.
constexpr int kPageButtonWidth = 85, kPageButtonHeight = 70;
// The theme picture fills the whole window.
constexpr int kThemeMode = kImageStretched;

}  // namespace

void skinMainWindowGroupsAndLabels() {
  // The same system colour as the window class's background brush, read once when the groups are
  // registered.
  for (HWND group : {分组框1, 分组框2, 分组框3, 分组框4, 分组框5, 分组框6})
    registerContainer(group, 1, GetSysColor(COLOR_BTNFACE), 0);
  // The status lines stay on one line; the about text wraps in its box.
  for (HWND status : {标签1, 标签2, 标签3, 标签4}) {
    skinLabel(status, LabelOptions{.textColour = 0xFFFFFF,
                                   .glowColour = 0x000000,
                                   .alignment = 1,
                                   .lineAlignment = 1,
                                   .wordWrap = false});
  }
  skinLabel(标签5, LabelOptions{.textColour = 0xFFFFFF,
                                .glowColour = 0xFF0000,
                                .alignment = 1,
                                .lineAlignment = 1,
                                .wordWrap = true});
}

void prepareMainWindowTheme(int width, int height) {
  const ByteSet theme = skinPicture(SkinPicture::Theme);
  // Picture and mode match what applyMainWindowSkin passes to setSkinTheme, so a change to one
  // belongs in both.
  startThemeAhead(ThemeAhead{
      .pictureBytes = theme,
      .mode = kThemeMode,
      .layerKind = kThemeLayerOutlinedFrame,
      .width = width,
      .height = height,
      .paint = paintOutlinedFrameLayer,
      .average = keptThemeAverageColour(theme),
      .pictures = {skinPicture(SkinPicture::MinimizeGlyph), skinPicture(SkinPicture::CloseGlyph),
                   skinPicture(SkinPicture::PageSingleIcon),
                   skinPicture(SkinPicture::PageBatchIcon),
                   skinPicture(SkinPicture::PageAboutIcon)}});
}

void applyMainWindowSkin() {
  setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kThemeMode});
  // A wash alpha of 0 also switches transparent control backgrounds on.
  setSkinOptions({.skinChildControls = true, .washAlpha = 0, .trackBarStyle = 0});
  // Caption height 0 gives the smallest caption band (25 pixels).
  skinFrame(MainWindow, 0, FrameOptions{.showTitle = true});
  setCloseEffect(MainWindow, kCloseEffectShrink);
  // White title with a pure blue glow (0xFF0000 is blue as a GDI colour).
  setTitleStyle(MainWindow, TitleStyle{.colour = 0xFFFFFF, .glowColour = 0xFF0000, .glow = true});

  // The panel paints the tab control's whole client area: its own tab headers never show.
  tabPanel.attach(
      选择夹1,
      PanelOptions{.shape = kPanelRoundRect, .border = true, .pictureMode = kPictureStretched});
  // Both colours are white and only the alpha differs, 50 against 0, so the wash varies in
  // strength, not in hue.
  tabPanel.setWash(
      PanelWash{.style = 5, .colour1 = 0xFFFFFF, .alpha1 = 50, .colour2 = 0xFFFFFF, .alpha2 = 0});

  // Must stay after skinFrame, since these calls do nothing on an unskinned window.
  skinMainWindowGroupsAndLabels();

  pageBar.attach(图片框1, scaled(kPageButtonWidth), scaled(kPageButtonHeight),
                 BarOptions{.exclusive = true});
  // Buttons are numbered from 1 in the order they are added, and other code relies on button n
  // standing for page n - 1. This one starts checked because onCreate has already selected page 0.
  pageBar.addButton(BarButtonOptions{
      .image = skinPicture(SkinPicture::PageSingleIcon), .caption = "单曲解析", .checked = true});
  pageBar.addButton(
      BarButtonOptions{.image = skinPicture(SkinPicture::PageBatchIcon), .caption = "批量解析"});
  pageBar.addButton(
      BarButtonOptions{.image = skinPicture(SkinPicture::PageAboutIcon), .caption = "关于"});
  pageBar.setTextStyle(BarTextStyle{
      .fontName = "宋体", .captionColour = 0xFFFFFF, .outlineColour = 0x0080FF, .outlined = true});
  pageBar.setThemeText();
  pageBar.setClickHandler(onBarButtonClicked);

  logoPanel.attach(画板1);
  RECT canvas{};
  GetClientRect(画板1, &canvas);
  // A client rectangle starts at 0, 0, so its right and bottom are the canvas's width and height.
  logoPanel.addAnimation(skinPictureBytes(SkinPicture::CreditBanner), 0, 0, canvas.right,
                         canvas.bottom);
}

// Needs the new DPI set and the controls laid out first; otherwise the canvas read below still has
// its old size. At 192 dpi a page button becomes 170 by 140 pixels.
void scaleMainWindowSkin() {
  pageBar.setButtonSize(scaled(kPageButtonWidth), scaled(kPageButtonHeight));
  RECT canvas{};
  GetClientRect(画板1, &canvas);
  logoPanel.moveAnimation(
      AnimationPlace{.x = 0, .y = 0, .width = canvas.right, .height = canvas.bottom});
  tabPanel.redraw();
}

// Button 2 gives page 1, the batch page. An index outside the bar, such as 0, becomes page -1,
// which setCurrentPage ignores.
void onBarButtonClicked(int index) { setCurrentPage(index - 1); }

// Maps each skin picture to the bytes embedded from this folder at build time.
#include "skin/core/pictures.h"

// Defined by the sources the build generates from the picture files.
std::string_view embeddedThemeJpg();
// These functions are declared here and not in a header, so a name that differs from the generated
// definition shows up only when linking.
std::string_view embeddedCaptionMinimizePng();
std::string_view embeddedCaptionMaximizePng();
std::string_view embeddedCaptionRestorePng();
std::string_view embeddedCaptionClosePng();
// The message box has a close picture of its own, so changing the caption's close glyph leaves it
// as it is.
std::string_view embeddedMsgboxClosePng();
std::string_view embeddedPageSinglePng();
std::string_view embeddedPageBatchPng();
std::string_view embeddedPageAboutPng();
std::string_view embeddedCreditBannerGif();
std::string_view embeddedCheckMarkPng();
std::string_view embeddedArrowUpPng();
std::string_view embeddedArrowDownPng();
std::string_view embeddedArrowLeftPng();
std::string_view embeddedArrowRightPng();
std::string_view embeddedSplitArrowPng();

// Returns a view of the embedded bytes without copying or decoding them. A new picture needs its
// enumerator, a declaration above and a case here; as the switch has no default, a compiler that
// checks enum switches can report a forgotten case.
std::string_view skinPictureBytes(SkinPicture picture) {
  switch (picture) {
    case SkinPicture::Theme:
      return embeddedThemeJpg();
    case SkinPicture::MinimizeGlyph:
      return embeddedCaptionMinimizePng();
    case SkinPicture::MaximizeGlyph:
      return embeddedCaptionMaximizePng();
    case SkinPicture::RestoreGlyph:
      return embeddedCaptionRestorePng();
    case SkinPicture::CloseGlyph:
      return embeddedCaptionClosePng();
    case SkinPicture::MessageBoxCloseGlyph:
      return embeddedMsgboxClosePng();
    case SkinPicture::PageSingleIcon:
      return embeddedPageSinglePng();
    case SkinPicture::PageBatchIcon:
      return embeddedPageBatchPng();
    case SkinPicture::PageAboutIcon:
      return embeddedPageAboutPng();
    case SkinPicture::CreditBanner:
      return embeddedCreditBannerGif();
    case SkinPicture::CheckMark:
      return embeddedCheckMarkPng();
    case SkinPicture::ArrowUp:
      return embeddedArrowUpPng();
    case SkinPicture::ArrowDown:
      return embeddedArrowDownPng();
    case SkinPicture::ArrowLeft:
      return embeddedArrowLeftPng();
    case SkinPicture::ArrowRight:
      return embeddedArrowRightPng();
    case SkinPicture::SplitArrow:
      return embeddedSplitArrowPng();
  }
  // Reached only with a value that is no enumerator, such as a cast number; the caller then gets
  // an empty view.
  return {};
}

// The result is the caller's own and may be changed without touching the embedded bytes; for
// reading alone, the view above saves the copy.
ByteSet skinPicture(SkinPicture picture) { return ByteSet(skinPictureBytes(picture)); }

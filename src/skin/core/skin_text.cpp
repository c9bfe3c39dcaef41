#include "skin/core/skin_text.h"

#include <compare>
#include <map>
#include <string>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/colours.h"
#include "skin/core/dpi_scale.h"
#include "skin/core/gdi_handles.h"

namespace {

struct TextTools {
  GdipFont font;
  GdipStringFormat format;
};

void makeTextTools(TextTools& tools, const TextLayout& layout) {
  // The size is in world units rather than points, so GDI+ does not convert it by the screen's
  // DPI.
  tools.font.create(layout.font.face, static_cast<REAL>(layout.font.size), layout.font.style,
                    Gdiplus::UnitWorld);
  tools.format.create(layout.formatFlags, LANG_NEUTRAL);
  tools.format.setAlign(layout.alignment);
  tools.format.setLineAlign(layout.lineAlignment);
}

// GDI+ under Wine draws the CR of a CR LF line break as a missing-glyph box and gives an empty
// line no height; a LF alone, and a space on an empty line, draw the same on every system.
std::wstring plainLineBreaks(std::wstring_view text) {
  std::wstring lines;
  lines.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before a LF is dropped; a lone CR is copied through. "a\r\n\r\nb" becomes
    // "a\n \nb".
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    // Looks at the output, not the input, so a dropped CR cannot hide an empty line. A break at
    // the very start counts as an empty line too; nothing is added after a final LF.
    if (text[i] == L'\n' && (lines.empty() || lines.back() == L'\n')) lines += L' ';
    lines += text[i];
  }
  return lines;
}

// Texts are drawn in UTF-16, as GDI+ takes them: a code page 936 text is converted once, and a
// title in UTF-16 keeps the characters code page 936 lacks.
void drawTextAt(GdipGraphics& graphics, std::wstring_view text, const TextTools& tools,
                const GdipBrush& brush, REAL x, REAL y, REAL width, REAL height) {
  const RectF layout = makeRectF(x, y, width, height);
  // Text without a break is drawn straight from the view, which saves building a copy.
  if (text.find_first_of(L"\r\n") == std::wstring_view::npos) {
    graphics.drawString(text, tools.font, brush, layout, tools.format);
  } else {
    graphics.drawString(plainLineBreaks(text), tools.font, brush, layout, tools.format);
  }
}

}  // namespace

namespace {

// A GDI font as GDI+ reads it, by what the font is and the scale it is read at: the controls of a
// window mostly share one font, and each reading looked the family up among the system's fonts.
// GUI thread only, where controls are skinned.
struct ReadFont {
  std::string logFont;  // the LOGFONTA's bytes
  int dpi;
  auto operator<=>(const ReadFont&) const = default;
};

constexpr std::size_t kMostReadFonts = 32;

std::map<ReadFont, FontDescription>& readFonts() {
  static std::map<ReadFont, FontDescription> kept;
  return kept;
}

}  // namespace

FontDescription readControlFont(HWND window) {
  FontDescription description;
  const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!font) return description;
  LOGFONTA logFont{};
  const bool described = GetObjectA(font, sizeof logFont, &logFont) == sizeof logFont;
  const ReadFont key{std::string(reinterpret_cast<const char*>(&logFont), sizeof logFont),
                     skinDpi()};
  if (described) {
    if (const auto found = readFonts().find(key); found != readFonts().end()) return found->second;
  }
  WindowDc dc(window);
  GdipFont gdipFont;
  if (!gdipFont.createFromDc(dc.get(), font)) return description;
  const Text face = gdipFont.family().name();
  if (!face.empty()) description.face = face;
  const int size = static_cast<int>(gdipFont.size());
  description.size = size != 0 ? size : 12;
  description.style = gdipFont.style();
  if (described) {
    if (readFonts().size() >= kMostReadFonts) readFonts().clear();
    readFonts().emplace(key, description);
  }
  return description;
}

// Measures on a memory DC, so no window is needed. Without a DC the answer is 1, never 0.
int measureTextWidth(std::string_view text, const FontDescription& font) {
  const GdiMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return 1;
  RectF bounds;
  {
    GdipGraphics graphics;
    graphics.createFromHdc(dc.get());
    TextTools tools;
    makeTextTools(tools, TextLayout{font});
    // An empty layout rectangle sets no limit, so the text is neither wrapped nor clipped while it
    // is measured.
    graphics.measureString(text, tools.font, makeRectF(0, 0, 0, 0), tools.format, bounds);
  }
  // A measured width of 40.7 gives 41.
  return static_cast<int>(bounds.Width) + 1;
}

void drawGlowText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                  COLORREF textColour, COLORREF glowColour, int scale, const TextLayout& layout) {
  drawGlowText(graphics, wideFromAnsi(text), rect, textColour, glowColour, scale, layout);
}

// The glow is built in bitmaps of the rectangle's whole-pixel size: sharp text, a reduced copy,
// then that copy enlarged again. The bicubic scaling does the blurring, so a larger `scale` gives
// a softer glow.
void drawGlowText(GdipGraphics& graphics, std::wstring_view text, const RectF& rect,
                  COLORREF textColour, COLORREF glowColour, int scale, const TextLayout& layout) {
  const int width = static_cast<int>(rect.Width);
  const int height = static_cast<int>(rect.Height);
  if (width <= 0 || height <= 0) return;
  // Keeps the divisions below from dividing by zero; a scale of 1 leaves the size as it is.
  if (scale < 1) scale = 1;
  TextTools tools;
  makeTextTools(tools, layout);
  GdipSolidBrush glowBrush;
  glowBrush.create(argbFromColour(glowColour, 255));

  GdipBitmap sharp;
  sharp.create(width, height);
  {
    GdipGraphics onSharp;
    onSharp.createFromImage(sharp);
    drawTextAt(onSharp, text, tools, glowBrush, 0, 0, static_cast<REAL>(width),
               static_cast<REAL>(height));
  }
  // Whole-number division: 120 x 30 at scale 4 gives 30 x 7, which is later stretched back over
  // the full 120 x 30.
  const int smallWidth = width / scale, smallHeight = height / scale;
  GdipBitmap small;
  if (small.create(smallWidth, smallHeight)) {
    GdipGraphics onSmall;
    onSmall.createFromImage(small);
    onSmall.setInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    onSmall.setCompositingQuality(Gdiplus::CompositingQualityHighQuality);
    onSmall.setPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
    onSmall.drawImageRectRect(sharp, 0, 0, static_cast<REAL>(smallWidth),
                              static_cast<REAL>(smallHeight));
  }
  GdipBitmap blurred;
  blurred.create(width, height);
  {
    GdipGraphics onBlurred;
    onBlurred.createFromImage(blurred);
    onBlurred.setCompositingQuality(Gdiplus::CompositingQualityGammaCorrected);
    onBlurred.setInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    onBlurred.setSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Shifted by 1 in both directions to lie under the final text, which is also drawn 1 right and
    // 1 down.
    onBlurred.drawImageRectRect(small, 1, 1, static_cast<REAL>(width), static_cast<REAL>(height));
  }
  graphics.drawImage(blurred, rect.X, rect.Y);

  GdipSolidBrush faintBrush;
  faintBrush.create(argbFromColour(glowColour, 60));
  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // Four faint copies lie one pixel left, right, above and below the final text at (+1, +1). They
  // firm up the glow close to the letters: at alpha 60 of 255, ordinary blending makes a spot
  // covered by all four about 66% opaque.
  drawTextAt(graphics, text, tools, faintBrush, rect.X, rect.Y + 1, w, h);
  drawTextAt(graphics, text, tools, faintBrush, rect.X + 2, rect.Y + 1, w, h);
  drawTextAt(graphics, text, tools, faintBrush, rect.X + 1, rect.Y, w, h);
  drawTextAt(graphics, text, tools, faintBrush, rect.X + 1, rect.Y + 2, w, h);
  GdipSolidBrush textBrush;
  textBrush.create(argbFromColour(textColour, 255));
  drawTextAt(graphics, text, tools, textBrush, rect.X + 1, rect.Y + 1, w, h);
}

void drawPlainText(GdipGraphics& graphics, std::string_view text, const RectF& rect, ARGB colour,
                   const TextLayout& layout) {
  drawPlainText(graphics, wideFromAnsi(text), rect, colour, layout);
}

void drawPlainText(GdipGraphics& graphics, std::wstring_view text, const RectF& rect, ARGB colour,
                   const TextLayout& layout) {
  TextTools tools;
  makeTextTools(tools, layout);
  GdipSolidBrush brush;
  brush.create(colour);
  drawTextAt(graphics, text, tools, brush, rect.X, rect.Y, rect.Width, rect.Height);
}

// Converts the text once for all five drawings. Unlike the glow, the final text sits exactly at
// the rectangle's origin and fractional sizes are kept.
void drawHaloText(GdipGraphics& graphics, std::string_view text, const RectF& rect,
                  COLORREF textColour, COLORREF haloColour, int offset, const TextLayout& layout) {
  const std::wstring wide = wideFromAnsi(text);
  TextTools tools;
  makeTextTools(tools, layout);
  GdipSolidBrush haloBrush;
  haloBrush.create(argbFromColour(haloColour, 150));
  const REAL d = static_cast<REAL>(offset);
  // Read in pairs, the moves are right, left, down and up, with no diagonals. An offset of 2 at
  // (10, 10) draws at (12, 10), (8, 10), (10, 12) and (10, 8).
  const REAL dx[4] = {d, -d, 0, 0}, dy[4] = {0, 0, d, -d};
  for (int i = 0; i < 4; ++i) {
    drawTextAt(graphics, wide, tools, haloBrush, rect.X + dx[i], rect.Y + dy[i], rect.Width,
               rect.Height);
  }
  GdipSolidBrush textBrush;
  textBrush.create(argbFromColour(textColour, 255));
  drawTextAt(graphics, wide, tools, textBrush, rect.X, rect.Y, rect.Width, rect.Height);
}

/*
 * Looks up font families and makes GDI+ fonts from them, from a GDI font or from a DC.
 * GdipFont::create builds a temporary GdipFontFamily, walks through its fallbacks until one
 * succeeds and passes the family to GDI+; the temporary is released on return, while the font
 * stays in its own wrapper. The queries for a count, name, style or size pass their status to note
 * and give 0 or an empty text on failure.
 */
#include "graphics/gdip_font.h"

#include <cstring>

using namespace Gdiplus;

bool GdipFontCollection::createInstalled() {
  GpFontCollection* collection = nullptr;
  const GpStatus status = gdip::GdipNewInstalledFontCollection(&collection);
  setHandle(collection);  // shared by GDI+, not counted and never released
  return note(status);
}

int GdipFontCollection::familyCount() const {
  INT count = 0;
  return note(gdip::GdipGetFontCollectionFamilyCount(static_cast<GpFontCollection*>(handle_),
                                                     &count))
             ? count
             : 0;
}

bool GdipFontFamily::deleteFamily() { return release<GpFontFamily>(gdip::GdipDeleteFontFamily); }

bool GdipFontFamily::createFromName(std::string_view name, const GdipFontCollection& collection) {
  const std::wstring wide = wideFromAnsi(name);
  GpFontFamily* created = nullptr;
  const GpStatus status = gdip::GdipCreateFontFamilyFromName(
      wide.c_str(), static_cast<GpFontCollection*>(collection.handle()), &created);
  return adopt(status, created);
}

bool GdipFontFamily::createGenericSansSerif() {
  GpFontFamily* created = nullptr;
  const GpStatus status = gdip::GdipGetGenericFontFamilySansSerif(&created);
  return adopt(status, created);
}

bool GdipFontFamily::createFirstOf(const GdipFontCollection& collection) {
  GpFontFamily* listed = nullptr;
  INT found = 0;
  const GpStatus status = gdip::GdipGetFontCollectionFamilyList(
      static_cast<GpFontCollection*>(collection.handle()), 1, &listed, &found);
  // A successful call can still list nothing; FontFamilyNotFound is then noted in place of Ok.
  if (status != Ok || found < 1 || !listed) return note(status != Ok ? status : FontFamilyNotFound);
  GpFontFamily* created = nullptr;
  return adopt(gdip::GdipCloneFontFamily(listed, &created), created);
}

std::string GdipFontFamily::name() const {
  // LF_FACESIZE is 32: a face name of up to 31 characters and its zero. The language 0 passed
  // below is the neutral one.
  WCHAR buffer[LF_FACESIZE] = {};
  if (!note(gdip::GdipGetFamilyName(static_cast<GpFontFamily*>(handle_), buffer, 0))) return {};
  return ansiFromWide(buffer);
}

bool GdipFont::deleteFont() { return release<GpFont>(gdip::GdipDeleteFont); }

bool GdipFont::create(std::string_view familyName, REAL size, int style, int unit) {
  // The program's own face comes first among the fallbacks: every system it runs on has it.
  GdipFontFamily family;
  // The && stops at the first family that succeeds, so the installed fonts are listed only after
  // three failures.
  if (!family.createFromName(familyName) && !family.createFromName("宋体") &&
      !family.createGenericSansSerif()) {
    GdipFontCollection installed;
    installed.createInstalled();
    family.createFirstOf(installed);
  }
  GpFont* created = nullptr;
  const GpStatus status = gdip::GdipCreateFont(static_cast<GpFontFamily*>(family.handle()), size,
                                               style, static_cast<Unit>(unit), &created);
  return adopt(status, created);
}

bool GdipFont::createFromDc(HDC dc, HFONT font) {
  GpFont* created = nullptr;
  if (font) {
    // The LOGFONTA goes through a GDI+ block, as GDI+ expects of memory it is handed.
    auto* logFont = static_cast<LOGFONTA*>(alloc(sizeof(LOGFONTA)));
    if (logFont) {
      // Zeroed first, so that a field GetObjectA does not fill still has a defined value.
      std::memset(logFont, 0, sizeof(LOGFONTA));
      const bool read = GetObjectA(font, sizeof(LOGFONTA), logFont) != 0;
      GpStatus status = Ok;
      if (read) status = gdip::GdipCreateFontFromLogfontA(dc, logFont, &created);
      // Freed before the paths part, so that both the return below and the fall through to the
      // DC's font leave no block behind.
      free(logFont);
      // Once the LOGFONTA has been read its result is final, even a failure; only a failed
      // allocation or read goes on to the DC's current font.
      if (read) return adopt(status, created);
    }
  }
  return adopt(gdip::GdipCreateFontFromDC(dc, &created), created);
}

GdipFontFamily GdipFont::family() const {
  GdipFontFamily family;
  GpFontFamily* created = nullptr;
  const GpStatus status = gdip::GdipGetFamily(native(), &created);
  // The handle goes into another wrapper, so setHandle and countCreated are called by hand, while
  // the status is noted on this font.
  family.setHandle(created);
  if (created) countCreated();
  note(status);
  return family;
}

// FontStyle bits: bold 1 and italic 2 together give 3. Regular is 0, the same as a failed query.
int GdipFont::style() const {
  INT style = 0;
  return note(gdip::GdipGetFontStyle(native(), &style)) ? style : 0;
}

// In the unit the font was created with, so a font made with UnitPoint answers in points, not
// pixels.
REAL GdipFont::size() const {
  REAL size = 0;
  return note(gdip::GdipGetFontSize(native(), &size)) ? size : 0;
}

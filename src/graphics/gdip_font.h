// GDI+ fonts, font families and the installed font collection.
#pragma once

#include <string>
#include <string_view>

#include "graphics/gdip_object.h"

// The installed fonts. GDI+ hands out one shared collection object, so this wrapper never
// releases it.
class GdipFontCollection : public GdipObject {
 public:
  GdipFontCollection() = default;
  bool createInstalled();
  [[nodiscard]] int familyCount() const;
};

class GdipFontFamily : public GdipObject {
 public:
  GdipFontFamily() = default;
  GdipFontFamily(GdipFontFamily&&) noexcept = default;
  // A family is released with its wrapper, like every other kind: a dropped family would leak.
  ~GdipFontFamily() override { deleteFamily(); }

  bool deleteFamily();
  // An empty collection wrapper means the system's fonts.
  bool createFromName(std::string_view name, const GdipFontCollection& collection = {});
  bool createGenericSansSerif();
  // A copy of the first family of the collection.
  bool createFirstOf(const GdipFontCollection& collection);
  [[nodiscard]] std::string name() const;
};

class GdipFont : public GdipObject {
 public:
  GdipFont() = default;
  GdipFont(GdipFont&&) noexcept = default;
  ~GdipFont() override { deleteFont(); }

  bool deleteFont();
  // A font of the named system family. A family that does not exist falls back to "宋体", the
  // generic sans-serif one, then any installed family, so text is never silently left undrawn.
  bool create(std::string_view familyName, REAL size, int style = Gdiplus::FontStyleRegular,
              int unit = Gdiplus::UnitPixel);
  // From a GDI font selected for the DC, or the DC's current font when none is given.
  bool createFromDc(HDC dc, HFONT font = nullptr);
  [[nodiscard]] GdipFontFamily family() const;
  [[nodiscard]] int style() const;
  [[nodiscard]] REAL size() const;

 private:
  [[nodiscard]] Gdiplus::GpFont* native() const { return static_cast<Gdiplus::GpFont*>(handle_); }
};

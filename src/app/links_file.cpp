#include "app/links_file.h"

#include <windows.h>

#include <string>

#include "text/cutting.h"
#include "text/encoding.h"
#include "text/html_references.h"

namespace {

// A field never holds the separators of the file: tabs and line ends become spaces.
Text plainField(const Text& text) {
  Text out = Text(trimBlanks(text));
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// The title in code page 936, every character it lacks and every "&" written as a reference.
Text titleField(const MvTitle& title) {
  const std::wstring wide = title.needsWide() ? title.wide() : gbkToWide(title.gbk());
  Text out;
  for (std::size_t pos = 0; pos < wide.size();) {
    const bool pair =
        IS_HIGH_SURROGATE(wide[pos]) && pos + 1 < wide.size() && IS_LOW_SURROGATE(wide[pos + 1]);
    const std::size_t units = pair ? 2 : 1;
    const std::wstring_view piece = std::wstring_view(wide).substr(pos, units);
    if (piece == L"&") {
      out += "&#38;";
    } else if (wide[pos] < 0x80 || gbkHoldsAll(piece)) {
      out += wideToGbk(piece);
    } else {
      const unsigned long code =
          pair ? 0x10000ul + ((wide[pos] - 0xD800ul) << 10) + (wide[pos + 1] - 0xDC00ul)
               : wide[pos];
      out += "&#" + std::to_string(code) + ";";
    }
    pos += units;
  }
  return plainField(out);
}

}  // namespace

Text linksFileLine(const MvRecord& record) {
  const Text link = plainField(record.link);
  const Text title = titleField(record.title);
  if (record.videoId.empty() && record.quality.empty() && record.page.empty() && title.empty())
    return link;
  return link + "\t" + plainField(record.videoId) + "\t" + plainField(record.quality) + "\t" +
         plainField(record.page) + "\t" + title;
}

MvRecord linksFileRecord(const Text& line) {
  TextArray fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(Text(trimBlanks(line.substr(start, tab - start))));
    if (tab == Text::npos) break;
    start = tab + 1;
  }
  fields.resize(5);
  MvRecord record{.videoId = fields[1], .quality = fields[2], .link = fields[0], .page = fields[3]};
  const std::wstring wide = decodeCharacterReferencesWide(fields[4]);
  // The code page 936 form is what the page's own conversion makes of the title; the whole one is
  // kept only where it adds something.
  record.title = MvTitle(wideToGbk(wide), gbkHoldsAll(wide) ? std::wstring() : wide);
  return record;
}

Text linksFileText(const std::vector<MvRecord>& records) {
  Text text;
  for (const MvRecord& record : records) text += linksFileLine(record) + "\r\n";
  return text;
}

// URL rules of the request entry points.
#include "web/url_rules.h"

std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void addHttpScheme(Text& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) url.insert(0, "http://");
}

// URL rules of the request entry points.
#include "web/url_rules.h"

#include "text/url.h"

void addHttpScheme(Text& url) {
  if (findText(std::string_view(url).substr(0, 7), "http://", 1, true) != 1 &&
      !isSecureAddress(url))
    url.insert(0, "http://");
}

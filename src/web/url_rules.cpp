// URL rules of the request entry points.
#include "web/url_rules.h"

void addHttpScheme(Text& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) url.insert(0, "http://");
}

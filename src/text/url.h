// Splitting a URL into the parts a request needs.
#pragma once

#include <string_view>

#include "text/types.h"

// Host, lower case, without scheme, port or path.
[[nodiscard]] Text urlHost(std::string_view url);
// Object path with query; "/" when the URL has none.
[[nodiscard]] Text urlPath(std::string_view url);
// Port; 80 when the URL names none, 0 when the written port is empty or not a number.
[[nodiscard]] int urlPort(std::string_view url);

// What a request needs of its address. The scheme counts only at the very start, in any case:
// "https://" inside a query makes nothing secure. An explicit port is kept for both schemes; none
// gives 80, or 443 over TLS.
struct RequestAddress {
  bool secure = false;
  Text host;
  int port = 80;
  Text object;
};
[[nodiscard]] RequestAddress splitRequestAddress(std::string_view url);
// True when the address starts with "https://" (any case).
[[nodiscard]] bool isSecureAddress(std::string_view url);

// The address a reference taken from an answer (a Location header) points to, read against the
// address of the request it answered: absolute ("https://h/x"), scheme-relative ("//h/x"),
// root-relative ("/x"), query only ("?q") or relative to the base's folder ("x"). Dot segments
// are kept as written.
[[nodiscard]] Text resolveReference(std::string_view base, std::string_view reference);

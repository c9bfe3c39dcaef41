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

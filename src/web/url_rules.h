// Small URL rules shared by the synchronous page fetch and the timed request runner.
#pragma once

#include <string_view>

#include "text/types.h"

// The text without leading and trailing blanks (space, tab, CR, LF).
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

// Puts "http://" in front of a URL that starts with neither "http://" nor "https://" (exact case).
void addHttpScheme(Text& url);

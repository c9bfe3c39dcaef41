// Small URL rules shared by the page fetch and the timed request runner.
#pragma once

#include <string_view>

#include "text/cutting.h"  // trimBlanks
#include "text/types.h"

// Puts "http://" in front of a URL that starts with neither "http://" nor "https://" (in any case).
void addHttpScheme(Text& url);

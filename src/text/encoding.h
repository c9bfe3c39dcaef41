// Re-encoding responses into code page 936.
#pragma once

#include <string_view>

#include "text/types.h"

// UTF-8 bytes to code page 936; characters 936 lacks become its default character.
[[nodiscard]] Text utf8ToGbk(std::string_view utf8);

// Code page 950 (Big5) bytes to code page 936 with traditional characters mapped to simplified
// ones.
[[nodiscard]] Text big5ToGbkSimplified(std::string_view big5);

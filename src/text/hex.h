// Hexadecimal markers: some markers are stored as hex digit texts.
#pragma once

#include <string_view>

#include "text/types.h"

// Value of a text of hex digits; a character outside 0-9, A-F (any case) counts as -1.
[[nodiscard]] int hexDigitsValue(std::string_view digits);

// Bytes of a text of hex digits, two digits a byte (the last piece may be one digit).
[[nodiscard]] ByteSet hexToBytes(std::string_view digits);

// Re-encoding responses into code page 936, and the UTF-16 forms of texts whose characters code
// page 936 may lack (titles kept whole beside their code page 936 form).
#pragma once

#include <string>
#include <string_view>

#include "text/types.h"

// UTF-8 bytes to code page 936; characters 936 lacks become its default character.
[[nodiscard]] Text utf8ToGbk(std::string_view utf8);

// Code page 950 (Big5) bytes to code page 936 with traditional characters mapped to simplified
// ones.
[[nodiscard]] Text big5ToGbkSimplified(std::string_view big5);

// UTF-8 or code page 936 bytes as UTF-16 (empty when they cannot be decoded), and UTF-16 as code
// page 936 (characters it lacks become its default character).
[[nodiscard]] std::wstring utf8ToWide(std::string_view utf8);
[[nodiscard]] std::wstring gbkToWide(std::string_view gbk);
[[nodiscard]] Text wideToGbk(std::wstring_view wide);
// True when code page 936 holds every character of the UTF-16 text.
[[nodiscard]] bool gbkHoldsAll(std::wstring_view wide);

// UTF-8 bytes to code page 936 with every character 936 lacks written as a decimal character
// reference ("봄" -> "&#48388;"), so a text cut from it and decoded (decodeCharacterReferencesWide)
// keeps it. The references are single bytes: markers and character boundaries stay where
// utf8ToGbk puts them.
[[nodiscard]] Text utf8ToGbkKeepingOthers(std::string_view utf8);

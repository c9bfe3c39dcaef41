// HTML character references in texts cut out of web pages.
#pragma once

#include <string>
#include <string_view>

#include "text/types.h"

// The code page 936 text with its character references decoded: the five named ones (&quot;
// &amp; &apos; &lt; &gt;) and numeric ones, decimal (&#26149;) and hexadecimal (&#x6625;), each
// ended by ";". A referenced character becomes what the page's own conversion makes of the same
// character written directly (utf8ToGbk: one that code page 936 lacks becomes its default
// character); a number that names no character (0, a surrogate, past U+10FFFF) stands for
// U+FFFD, as browsers read it. One pass: "&amp;lt;" gives "&lt;". Anything else stays as it is.
[[nodiscard]] Text decodeCharacterReferences(std::string_view text);

// The same decoding into UTF-16, where every referenced character is kept whole, also one code page
// 936 lacks (a text cut from utf8ToGbkKeepingOthers keeps such characters so).
[[nodiscard]] std::wstring decodeCharacterReferencesWide(std::string_view text);

// The value types every subsystem exchanges: texts in code page 936 and length-counted byte sets.
#pragma once

#include <string>
#include <vector>

// A text: code page 936 (GBK) bytes. Positions in texts are one-based; -1 means "not found".
using Text = std::string;

// A byte set: raw bytes, length-counted (may hold NUL bytes). An empty byte set has length 0.
using ByteSet = std::string;

// A text array. The program's arrays are one-based in its rules; in code they are std::vector and
// index i of the rules is element i - 1.
using TextArray = std::vector<Text>;

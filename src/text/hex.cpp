// Hexadecimal digit texts to numbers and bytes.
#include "text/hex.h"

#include "text/delay.h"

namespace {

// The digit's value, or -2 for a character outside 0-9, A-F, a-f: its position in the digit table
// counts as -1.
int digitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -2;
}

}  // namespace

int hexDigitsValue(std::string_view digits) {
  // Unsigned arithmetic: a long text wraps around instead of overflowing.
  unsigned value = 0;
  for (const char c : digits) value = value * 16 + static_cast<unsigned>(digitValue(c));
  return static_cast<int>(value);
}

ByteSet hexToBytes(std::string_view digits) {
  ByteSet bytes;
  bytes.reserve((digits.size() + 1) / 2);
  for (std::size_t pos = 0; pos < digits.size(); pos += 2) {
    bytes.push_back(static_cast<char>(hexDigitsValue(digits.substr(pos, 2)) & 0xFF));
    pumpMessages();
  }
  return bytes;
}

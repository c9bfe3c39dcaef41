# Writes a C++ source that holds one file's bytes, run at build time by qv_embed_files:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DSYMBOL=<function name> -P embed-file.cmake
# The function returns a view of the bytes with their exact length, so NUL bytes inside are kept.
foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed-file.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
get_filename_component(name "${INPUT}" NAME)

if(size EQUAL 0)
  # C++ has no empty arrays; the view still has length 0.
  set(bytes "0x00")
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x..," 16 row)
  string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
endif()

file(WRITE "${OUTPUT}.tmp" "// Generated at build time from ${name} (${size} bytes); edit the file, not this.
#include <cstddef>
#include <string_view>

namespace {
alignas(16) const unsigned char bytes[] = {
${bytes}
};
constexpr std::size_t size = ${size};
static_assert(sizeof(bytes) >= size);
}  // namespace

std::string_view ${SYMBOL}() { return {reinterpret_cast<const char*>(bytes), size}; }
")
# Replace only on success, so an interrupted run never leaves half a source behind.
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

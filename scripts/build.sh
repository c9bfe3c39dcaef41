#!/usr/bin/env bash
# Configures and builds one architecture: scripts/build.sh [x86_64|i686] [target...].
# x86_64 builds the program, the demo site and the tests; i686 (the 32-bit release build) builds
# the program and the demo site only, since this machine cannot run 32-bit code. With targets
# named, only those are built.
set -euo pipefail
cd "$(dirname "$0")/.."
arch="${1:-x86_64}"
case "$arch" in
  x86_64) tests=ON ;;
  i686) tests=OFF ;;
  *) echo "build.sh: unknown architecture '$arch' (x86_64 or i686)" >&2; exit 2 ;;
esac
targets=()
for target in "${@:2}"; do targets+=(--target "$target"); done
build="${QV_BUILD_ROOT:-build}/$arch"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS="$tests" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"

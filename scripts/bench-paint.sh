#!/usr/bin/env bash
# Paint benchmark (not a test): the milliseconds of one full repaint of a window holding the main
# window's controls, plain and skinned in the same run, their ratio, and the skin's accounting
# (live GDI+ objects and memory DCs) before and after painting; then one section for each kind of
# painting the skin does; last, the main window as the system sees it: a repaint with the frame on
# the active window from inside and from a second process, and the real program launched beside
# the program before its skin (commit 4d2c13a, built under build/plain-4d2c13a unless
# QV_PLAIN_PROGRAM names its qorvandu.exe), after what the calls of a skin's set-up cost the
# system. "bench-paint.sh outside" runs only those last two sections; QV_BENCH_ROUNDS gives the
# launches more alternated rounds than 5 on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
plain_commit=4d2c13a
cmake --build "$build" --target bench_paint qorvandu -j 2 >/dev/null
plain="${QV_PLAIN_PROGRAM:-}"
if [ -z "$plain" ]; then
  plain_source="$root/plain-$plain_commit/source"
  plain_build="$root/plain-$plain_commit/x86_64"
  if [ ! -f "$plain_source/CMakeLists.txt" ]; then
    mkdir -p "$plain_source"
    git archive "$plain_commit" | tar -x -C "$plain_source"
  fi
  cmake -S "$plain_source" -B "$plain_build" \
    -DCMAKE_TOOLCHAIN_FILE="$plain_source/cmake/toolchain-mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
  cmake --build "$plain_build" --target qorvandu -j 2 >/dev/null
  plain="$plain_build/src/app/qorvandu.exe"
fi
. scripts/wine-env.sh
qv_wine_env "$build"
qv_wine_window_manager absent
program="$(winepath -w "$build/src/app/qorvandu.exe" 2>/dev/null)"
plain="$(winepath -w "$plain" 2>/dev/null)"
# A server started without the display (winepath's, or a run on another display) would give this
# run's windows no display.
wineserver -k 2>/dev/null || true
# QV_DPI=144 (or another DPI) runs it on a screen of that scale, in the prefix the scaled window
# tests use.
if [ -n "${QV_DPI:-}" ]; then
  run=(sh "$build/wine-dpi-run.sh" "$QV_DPI")
else
  run=(wine64)
fi
QV_BENCH_PROGRAM="$program" QV_BENCH_PLAIN_PROGRAM="$plain" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$build/tests/skin/bench/bench_paint.exe" "$@" \
  </dev/null | tr -d '' | iconv -f GB18030 -t UTF-8  # the program's texts are code page 936

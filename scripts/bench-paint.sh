#!/usr/bin/env bash
# Paint benchmark (not a test): the milliseconds of one full repaint of a window holding the main
# window's controls, plain and skinned in the same run, their ratio, and the skin's accounting
# (live GDI+ objects and memory DCs) before and after painting; then one section for each kind of
# painting the skin does.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
cmake --build "$build" --target bench_paint -j 2 >/dev/null
. scripts/wine-env.sh
qv_wine_env "$build"
qv_wine_window_manager absent
# QV_DPI=144 (or another DPI) runs it on a screen of that scale, in the prefix the scaled window
# tests use.
if [ -n "${QV_DPI:-}" ]; then
  run=(sh "$build/wine-dpi-run.sh" "$QV_DPI")
else
  run=(wine64)
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$build/tests/skin/bench/bench_paint.exe" </dev/null |
  tr -d '\r' | iconv -f GB18030 -t UTF-8  # the program's texts are code page 936

#!/usr/bin/env bash
# Installs what is missing, checks the sources' formatting and include layers, builds both
# architectures, makes and checks the release package and runs every test under wine64 on an Xvfb
# display. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== format"
bash scripts/check-format.sh

echo "== includes"
bash scripts/check-includes.sh

echo "== build i686 (release build, compiled and linked only)"
bash scripts/build.sh i686
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
for exe in "$root"/i686/src/app/qorvandu.exe; do
  kind=$(file -b "$exe")
  echo "$exe: $kind"
  case "$kind" in
    PE32\ executable*Intel*80386*) ;;
    *) echo "test.sh: $exe is not a 32-bit PE executable" >&2; exit 1 ;;
  esac
done

echo "== build x86_64"
bash scripts/build.sh x86_64
build="$root/x86_64"

echo "== package (built from both trees and checked)"
bash scripts/package.sh

. scripts/wine-env.sh
. scripts/demo-hosts.sh
qv_wine_env "$build"
qv_wine_window_manager absent
hosts="$build/demo-hosts"
qv_write_demo_hosts "$hosts"

echo "== tests"
status=0
# One persistent Wine server and Wine's own background processes (services, explorer, ...) are
# started before any test, with their output going nowhere. Started by the first test, they would
# inherit that test's output pipe, and ctest would wait for them (that is, for the whole run and
# longer) before it saw that test end.
wineserver -k 2>/dev/null || true
qv_with_demo_hosts "$hosts" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineserver -p </dev/null >/dev/null 2>&1
  wine64 cmd /c exit </dev/null >/dev/null 2>&1
  exec ctest --test-dir "$0" --output-on-failure -j 2 "$@"
' "$build" "$@" || status=$?
wineserver -k 2>/dev/null || true
exit "$status"

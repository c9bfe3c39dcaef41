#!/usr/bin/env bash
# Builds the tool and starts it under Wine. On a display (DISPLAY set and reachable) the window is
# left to the user. Without one, the tool runs on a private Xvfb display: a screenshot of the main
# window is saved to the path printed at the end, and the script exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64 >/dev/null
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
exe="$build/src/app/qorvandu.exe"
. scripts/wine-env.sh
qv_wine_env "$build"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "run: starting Qorvandu on $DISPLAY"
  exec wine64 "$exe"
fi

out="$PWD/out/screenshots"
mkdir -p "$out"
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
tool_pid=""
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

wine64 "$exe" &
tool_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --class qorvandu.exe 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "run: the main window did not appear" >&2
  exit 1
fi
sleep 1  # let the first paint finish
shot="$out/main-window.png"
import -window "$window" "$shot"
echo "run: the main window is shown; screenshot saved to $shot"

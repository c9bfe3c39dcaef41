#!/usr/bin/env bash
# Batch resolution benchmark (not a test): the tool's main window resolves the demo site's
# 100-MV playlist with every video-info request answered after 300 ms (or the latency given as the
# first argument) and prints the elapsed time beside the design's bound of
# ceil(100 / 10) x (0.3 s + 0.5 s) = 8 s and the largest number of requests the site saw at once.
# Then the same over TLS (demo/tls/tls_front.py before the site) with 0.3 s before each new
# connection's handshake: the connections used (goal <= 25) and the ratio to the bound (<= 1.10).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
cmake --build "$build" --target bench_batch -j 2 >/dev/null
. scripts/wine-env.sh
qv_wine_env "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" wine64 "$build/tests/workers/bench_batch.exe" "${1:-300}" </dev/null | tr -d '\r'
echo "== over TLS"
xvfb-run -a -s "-screen 0 1280x1024x24" wine64 "$build/tests/workers/bench_batch.exe" "${1:-300}" --tls 0.3 </dev/null | tr -d '\r'

#!/usr/bin/env bash
# Download record benchmark (not a test): the tool downloads the demo site's 100-MV playlist, starts
# again and downloads it again; prints the re-run's requests (goal: no media request) and the time
# of its download phase (goal: under 2 s), and how long a record of 100,000 lines takes to load.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
cmake --build "$build" --target bench_rerun -j 2 >/dev/null
. scripts/wine-env.sh
. scripts/demo-hosts.sh
qv_wine_env "$build"
# The video links name the demo domain's hosts: mapped to loopback for this command alone.
hosts="$build/demo-hosts"
qv_write_demo_hosts "$hosts"
qv_with_demo_hosts "$hosts" xvfb-run -a -s "-screen 0 1280x1024x24" \
  wine64 "$build/tests/workers/bench_rerun.exe" </dev/null | tr -d '\r'

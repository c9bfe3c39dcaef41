#!/usr/bin/env bash
# Download throughput benchmark (not a test): the demo site serves one 256 MB media stream; the
# tool's download manager (bench_download.exe under Wine), a bare WinInet loop of 20 KB reads (the
# platform's ceiling for such reads, bench_download.exe --plain) and curl (native) download it in
# turn, twice each, into files of the same folder. Prints each run, the ratios of the best
# throughputs and the manager's peak memory for a 64 MB and a 256 MB file (it must not grow with
# the size). Last, a 256 MB transfer cut in the middle and resumed by the manager's retry: the
# resumed request must carry at most 1.01 times the bytes that were still missing. A bare WinInet
# loop with reads of the manager's block size, over http and over TLS, is the ceiling the platform
# allows the manager: printed beside it. The 256 MB rounds
# run over http and over TLS (demo/tls/tls_front.py in front of the site, curl trusting the test
# CA with --cacert, the manager through the Wine prefix's root store); goals: the manager at 0.85 x
# curl over http and 0.7 x over TLS. QV_BENCH_BLOCK=N makes the manager read N bytes at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
cmake --build "$build" --target bench_download velvora-demo-site qv-trust-ca -j 2 >/dev/null
bash scripts/test-ca.sh "$build/test-ca"
. scripts/wine-env.sh
qv_wine_env "$build"
export DISPLAY="${DISPLAY:-}"

work="$(mktemp -d /tmp/qv-bench.XXXXXX)"
site_pid=""
front_pid=""
cleanup() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null || true
  [ -n "$front_pid" ] && kill "$front_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_site() {  # start_site SIZE [more site options]
  rm -f "$work/port"
  local size="$1"
  shift
  wine64 "$build/demo/site/velvora-demo-site.exe" --media-size "$size" --ready-file "$(winepath -w "$work/port")" \
    "$@" </dev/null >"$work/site.log" 2>&1 &
  site_pid=$!
  for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.1; done
  [ -s "$work/port" ] || { echo "bench: the demo site did not start" >&2; cat "$work/site.log" >&2; exit 1; }
  port=$(tr -d '\r\n' <"$work/port")
  url="http://127.0.0.1:$port/m/1011/1.flv"
}
stop_site() { kill "$site_pid" 2>/dev/null || true; wait "$site_pid" 2>/dev/null || true; site_pid=""; }
start_front() {  # in front of the running site: sets secure_url
  rm -f "$work/tls"
  python3 demo/tls/tls_front.py --backend-port "$port" --cert-dir "$build/test-ca" \
    --ready-file "$work/tls" </dev/null >"$work/front.log" 2>&1 &
  front_pid=$!
  for _ in $(seq 100); do grep -q ready "$work/tls" 2>/dev/null && break; sleep 0.1; done
  grep -q ready "$work/tls" 2>/dev/null || { echo "bench: the TLS front did not start" >&2; cat "$work/front.log" >&2; exit 1; }
  secure_url="https://127.0.0.1:$(awk '$1 == "tls" {print $2}' "$work/tls")/m/1011/1.flv"
}
stop_front() { kill "$front_pid" 2>/dev/null || true; wait "$front_pid" 2>/dev/null || true; front_pid=""; }

manager_run() {  # manager_run [--plain [BLOCK]]: prints the bench line, sets last_manager_line
  local line label=manager block=("${QV_BENCH_BLOCK:-}")
  [ -z "${block[0]}" ] && block=()
  if [ "${1:-}" = --plain ]; then
    block=("${2:-20480}")
    label="plain ${block[0]}"
    set -- --plain
  fi
  line=$(wine64 "$build/tests/download/bench_download.exe" "$@" "$url" "$(winepath -w "$work/manager.flv")" "${block[@]}" </dev/null | tr -d '\r')
  echo "$label: $line"
  [ "$(stat -c %s "$work/manager.flv")" -eq "$expected" ] || { echo "bench: wrong size" >&2; exit 1; }
  last_manager_line="$line"
}
curl_run() {
  local speed
  speed=$(curl -s --cacert "$build/test-ca/ca.pem" -o "$work/curl.flv" -w '%{speed_download} %{time_total} %{size_download}' "$url")
  echo "curl:    bytes=$(echo "$speed" | cut -d' ' -f3) seconds=$(echo "$speed" | cut -d' ' -f2) mbps=$(awk -v s="${speed%% *}" 'BEGIN{printf "%.1f", s/1048576}')"
  last_curl_mbps=$(awk -v s="${speed%% *}" 'BEGIN{printf "%.3f", s/1048576}')
  rm -f "$work/curl.flv"
}
# The manager's block: the program's own, or the one QV_BENCH_BLOCK asks for.
manager_block="${QV_BENCH_BLOCK:-262144}"
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# Boot the prefix with null standard streams: its services outlive this script and must not hold
# the caller's output open.
wine64 cmd /c exit </dev/null >/dev/null 2>&1 || true
echo "== 64 MB"
start_site 64M
expected=$((64 * 1024 * 1024))
manager_run
small_peak=$(field "$last_manager_line" private_peak_kb); small_before=$(field "$last_manager_line" private_before_kb)
small_ws=$(field "$last_manager_line" ws_peak_kb)
stop_site

echo "== 256 MB"
start_site 256M
expected=$((256 * 1024 * 1024))
best() { awk -v a="$1" -v b="$2" 'BEGIN{print (b>a)?b:a}'; }
best_curl=0; best_manager=0; best_plain=0; best_ceiling=0
for round in 1 2; do
  curl_run
  best_curl=$(best "$best_curl" "$last_curl_mbps")
  manager_run --plain
  best_plain=$(best "$best_plain" "$(field "$last_manager_line" mbps)")
  manager_run --plain "$manager_block"
  best_ceiling=$(best "$best_ceiling" "$(field "$last_manager_line" mbps)")
  manager_run
  best_manager=$(best "$best_manager" "$(field "$last_manager_line" mbps)")
done
big_peak=$(field "$last_manager_line" private_peak_kb); big_before=$(field "$last_manager_line" private_before_kb)
big_ws=$(field "$last_manager_line" ws_peak_kb)

echo "== 256 MB over TLS"
start_front
wine64 "$build/demo/tls/qv-trust-ca.exe" "$(winepath -w "$build/test-ca/ca.der")" </dev/null >/dev/null 2>&1 ||
  { echo "bench: the test CA could not be trusted in the prefix" >&2; exit 1; }
plain_url="$url"; url="$secure_url"
tls_curl=0; tls_manager=0; tls_ceiling=0
for round in 1 2; do
  curl_run
  tls_curl=$(best "$tls_curl" "$last_curl_mbps")
  manager_run --plain "$manager_block"
  tls_ceiling=$(best "$tls_ceiling" "$(field "$last_manager_line" mbps)")
  manager_run
  tls_manager=$(best "$tls_manager" "$(field "$last_manager_line" mbps)")
done
tls_peak=$(field "$last_manager_line" private_peak_kb); tls_before=$(field "$last_manager_line" private_before_kb)
url="$plain_url"
stop_front
stop_site

echo "== 256 MB cut in the middle, resumed"
requests="$work/requests.log"
start_site 256M --fault media=cut-at-0.5x1 --log-file "$(winepath -w "$requests")"
manager_run
# The site's log: the first media answer was cut; the retry's answer carried the rest.
read -r cut_bytes resumed_status resumed_bytes resumed_range < <(tr -d '\r' <"$requests" |
  awk -F'\t' '!/^#/ && $6 == "media" { n++; if (n == 1) c = $9; if (n == 2) { s = $8; r = $9; g = $12 } }
               END { print c, s, r, g }')
stop_site
remaining=$((expected - cut_bytes))
resume_ratio=$(awk -v r="$resumed_bytes" -v m="$remaining" 'BEGIN{printf "%.4f", r/m}')
echo "resume: cut after $cut_bytes bytes; the retry sent '$resumed_range', got $resumed_status with $resumed_bytes bytes for $remaining missing (ratio $resume_ratio)"

echo "== figures"
echo "http:  manager ${best_manager} MB/s, curl ${best_curl} MB/s, ratio $(awk -v m="$best_manager" -v c="$best_curl" 'BEGIN{printf "%.2f", m/c}') (goal 0.85)"
echo "https: manager ${tls_manager} MB/s, curl ${tls_curl} MB/s, ratio $(awk -v m="$tls_manager" -v c="$tls_curl" 'BEGIN{printf "%.2f", m/c}') (goal 0.70)"
echo "bare WinInet, 20 KB reads (the old ceiling): ${best_plain} MB/s, manager at $(awk -v m="$best_manager" -v p="$best_plain" 'BEGIN{printf "%.2f", m/p}') of it"
echo "platform ceiling (bare WinInet, reads of the manager's ${manager_block} bytes): http ${best_ceiling} MB/s ($(awk -v c="$best_ceiling" -v r="$best_curl" 'BEGIN{printf "%.2f", c/r}') x curl), manager at $(awk -v m="$best_manager" -v p="$best_ceiling" 'BEGIN{printf "%.2f", m/p}') of it; https ${tls_ceiling} MB/s ($(awk -v c="$tls_ceiling" -v r="$tls_curl" 'BEGIN{printf "%.2f", c/r}') x curl), manager at $(awk -v m="$tls_manager" -v p="$tls_ceiling" 'BEGIN{printf "%.2f", m/p}') of it"
echo "resumed transfer: $resume_ratio x the missing bytes (at most 1.01)"
echo "manager private bytes growth during the transfer: 64 MB file $((small_peak - small_before)) KB, 256 MB file $((big_peak - big_before)) KB, 256 MB over TLS $((tls_peak - tls_before)) KB"
echo "manager peak working set: 64 MB file ${small_ws} KB, 256 MB file ${big_ws} KB"
if ! awk -v r="$resume_ratio" 'BEGIN{exit !(r <= 1.01 && r > 0)}'; then
  echo "bench: the resumed transfer carried more than 1.01 times the missing bytes" >&2
  exit 1
fi

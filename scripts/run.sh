#!/usr/bin/env bash
# Builds the tool and the Velvora demo site and runs them under Wine, with the site's video hosts
# mapped to loopback in a private mount namespace (the machine's /etc/hosts is never touched).
#
# On a display (DISPLAY set and reachable): starts the demo site and the tool, prints a few demo
# addresses to paste, and leaves both to the user until the tool is closed.
#
# Without one: a demonstration on a private Xvfb display, driven with real input events (xdotool)
# as a person would: switch through the three pages with the page bar, type a demo MV address,
# press "单曲解析", double-click the first row, see the transfer cut in the middle by the site wait
# to retry and continue, wait for "下载完毕!"; then a batch and the menu of one of its rows; then the
# three pages as the skin draws them; then a second start of the program handing an MV address to
# the running window; then the skinned frame: a caption button lit under the pointer,
# the window dragged by its caption, minimized and restored, and the program closed with its close
# button. A screenshot of each step goes to out/screenshots; the script prints what was listed and
# what was downloaded, and exits 0 only if the downloaded bytes are the site's, the frame did what
# was asked and the program ended with exit code 0.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${QV_BUILD_ROOT:-build}")"
build="$root/x86_64"
. scripts/wine-env.sh
. scripts/demo-hosts.sh

if [ -z "${QV_RUN_INSIDE:-}" ]; then
  bash scripts/setup.sh
  bash scripts/build.sh x86_64 >/dev/null
  qv_wine_env "$build"
  # The program runs as it would under a window manager (tests may have switched that off).
  qv_wine_window_manager present
  hosts="$build/demo-hosts"
  qv_write_demo_hosts "$hosts"
  # Wine's server is started inside the namespace, like every process of the run.
  wineserver -k 2>/dev/null || true
  status=0
  QV_RUN_INSIDE=1 qv_with_demo_hosts "$hosts" bash "$0" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit "$status"
fi

qv_wine_env "$build"
site_exe="$build/demo/site/velvora-demo-site.exe"
out="$PWD/out"
run_dir="$out/run"          # the program runs from here: its "mv" folder and files land here
shots="$out/screenshots"
mkdir -p "$run_dir" "$shots"
rm -rf "$run_dir/mv" "$run_dir/qorvandu.ini" "$run_dir/下载链接.txt" "$run_dir/下载记录.txt"
cp "$build/src/app/qorvandu.exe" "$run_dir/qorvandu.exe"

pids=()
xvfb_pid=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_site() {  # start_site [options...]: sets origin
  local ready="$run_dir/site-port"
  rm -f "$ready"
  wine64 "$site_exe" --ready-file 'Z:'"${ready//\//\\}" "$@" >"$run_dir/site.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$ready" ] && break; sleep 0.1; done
  if [ ! -s "$ready" ]; then
    echo "run: the demo site did not start" >&2
    cat "$run_dir/site.out" >&2
    exit 1
  fi
  origin="http://127.0.0.1:$(tr -d '\r\n' <"$ready")"
}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  start_site
  echo "run: the Velvora demo site is serving at $origin"
  echo "run: paste one of these addresses into the tool's address box and press 单曲解析:"
  for id in 1001 1002 1004 1012 1006; do echo "  $origin/video/$id"; done
  echo "run: all demo pages are listed at $origin/"
  echo "run: starting Qorvandu on $DISPLAY (videos are saved in $run_dir/mv)"
  echo "run: a second start hands its address to the running window, e.g.:"
  echo "  (cd $run_dir && wine64 qorvandu.exe $origin/video/1004)"
  (cd "$run_dir" && wine64 qorvandu.exe) || true
  exit 0
fi

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The transfer is slowed to about 2 MB/s so the progress can be seen in a screenshot. The site cuts
# the first transfer of the MV's video in the middle and answers the first retry with 503: the
# program waits, says so, and continues the file where it was cut.
single_log="$run_dir/single-site.log"
rm -f "$single_log"
# The MV's address is the site's TLS port: demo/tls/tls_front.py in front of the plain port, its
# certificate signed by the test CA that only this Wine prefix trusts. The site's video links are
# plain http, as its pages give them; the site sends them on to its TLS port with a 301, so the
# video, too, comes over TLS.
tls_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
secure_origin="https://127.0.0.1:$tls_port"
start_site --bandwidth 2M --fault media:1001=cut-at-0.5x1 --fault media:1001=503x1 \
  --log-file 'Z:'"${single_log//\//\\}" --secure-media "$secure_origin"
mv_id=1001
bash scripts/test-ca.sh "$build/test-ca"
wine64 "$build/demo/tls/qv-trust-ca.exe" 'Z:'"${build//\//\\}"'\test-ca\ca.der' </dev/null >/dev/null 2>&1 ||
  { echo "run: the test CA could not be trusted in the Wine prefix" >&2; exit 1; }
rm -f "$run_dir/tls-ports"
python3 demo/tls/tls_front.py --backend-port "${origin##*:}" --port "$tls_port" --cert-dir "$build/test-ca" \
  --ready-file "$run_dir/tls-ports" </dev/null >"$run_dir/tls-front.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do grep -q ready "$run_dir/tls-ports" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$run_dir/tls-ports" 2>/dev/null || { echo "run: the TLS front did not start" >&2; exit 1; }
address="$secure_origin/video/$mv_id"
echo "run: demo site at $origin, over TLS at $secure_origin; MV address $address"

# wait_for_window WHAT: sets window to the program's visible main window, or fails naming WHAT.
wait_for_window() {
  window=""
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --class qorvandu.exe 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    sleep 0.2
  done
  echo "run: $1 did not appear" >&2
  exit 1
}

(cd "$run_dir" && exec wine64 qorvandu.exe) &
program_pid=$!
pids+=("$program_pid")
wait_for_window "the main window"
sleep 1
step=0
shot() {  # shot NAME: the file is left in last_shot
  step=$((step + 1))
  last_shot="$shots/$(printf '%02d' "$step")-$1.png"
  import -window root "$last_shot"
  echo "run: screenshot $last_shot"
}
# window_place: sets X and Y to the window's place on the screen.
window_place() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
shot started
# Where the window stands until it is dragged near the end: the README's pictures are cut there.
window_place
echo "${WIDTH}x${HEIGHT}+$X+$Y" >"$shots/window-place.txt"

# pixel_at FILE X Y: "red green blue" of one pixel of a screenshot.
pixel_at() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }

# The pages are switched by the page bar above them (the tab control's own headers never show):
# each of its three buttons is clicked once, the checked one a second time, and each page shot
# with the pointer moved off the bar.
bar_single_x=50 bar_batch_x=140 bar_about_x=230 bar_y=67
rest_x=380 rest_y=90
show_page() {  # show_page BUTTON-X SHOT-NAME
  xdotool mousemove --window "$window" "$1" "$bar_y" click 1
  sleep 0.3
  xdotool mousemove --window "$window" "$rest_x" "$rest_y"
  sleep 0.6
  shot "$2"
}
show_page "$bar_batch_x" page-batch
show_page "$bar_about_x" page-about
show_page "$bar_about_x" page-about-again
show_page "$bar_single_x" page-single

# Places in the window's client area (the window has no system frame): the address box, the
# single-parse button and the first row of the result list (below its header).
edit_x=184 edit_y=148
button_x=400 button_y=148
row_x=60 row_y=224

xdotool mousemove --window "$window" "$edit_x" "$edit_y" click 1
sleep 0.3
xdotool type --delay 20 "$address"
sleep 0.3
shot address-typed
xdotool mousemove --window "$window" "$button_x" "$button_y" click 1

# The parse lists its rows half a second apart; it has ended when the site has answered both
# requests and the rows had time to appear.
sleep 4
shot parsed

info=$(curl -s "$origin/insite/get-video-info?flex=true&videoId=$mv_id")
echo "run: listed for $address:"
for prefix in "http://he.:超清" "http://hd.:高清" "http://hc.:普清" "http://hcflv.:普清" "http://flv.:普清"; do
  p="${prefix%:*}"; caption="${prefix##*:}"
  rest="${info#*"$p"}"
  [ "$rest" = "$info" ] && continue
  case "$rest" in *flv*) echo "  $caption  $p${rest%%flv*}flv" ;; esac
done

# The end of a run is the "下载完毕!" box (caption "信息："): a new visible window of the tool.
# wait_for_end_box SHOT-NAME WHAT: sets $box, or saves a screenshot and fails.
wait_for_end_box() {
  box=""
  for _ in $(seq 600); do
    box=$(xdotool search --onlyvisible --name '信息' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && return 0
    sleep 0.2
  done
  shot "$1"
  echo "run: $2 did not end with 下载完毕!" >&2
  exit 1
}

# close_end_box: Enter closes the box; the program answers again once the box has gone (with no
# window manager on the display, Wine waits two seconds for one as the box goes).
close_end_box() {
  xdotool key --window "$box" Return || true
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '信息' >/dev/null 2>&1 || break
    sleep 0.2
  done
  sleep 0.5
}

xdotool mousemove --window "$window" "$row_x" "$row_y" click --repeat 2 --delay 80 1
sleep 1.5
shot downloading

# The cut: the site's log shows the first media answer ended early; the program now waits to retry.
for _ in $(seq 200); do
  grep -q 'cut-at-0.5' "$single_log" 2>/dev/null && break
  sleep 0.05
done
shot waiting-to-retry

wait_for_end_box no-end "the download"
sleep 0.5
shot done

# The end box is a skinned message box: the skin's caption band and title, its own close button
# lighting up red under the pointer, its statics and buttons drawn on the skin. Enter closes it.
eval "$(xdotool getwindowgeometry --shell "$box")"
box_x=$X box_y=$Y box_w=$WIDTH box_h=$HEIGHT
box_shot="${last_shot%.png}-box.png"
convert "$last_shot" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage "$box_shot"
echo "run: end box: ${box_w}x${box_h} at $box_x,$box_y ($box_shot)"
xdotool mousemove "$((box_x + box_w - 20))" "$((box_y + 10))"
sleep 0.5
shot end-box-close-hovered
read -r r g b <<<"$(pixel_at "$last_shot" $((box_x + box_w - 33)) $((box_y + 18)))"
echo "run: end box: close button under the pointer rgb($r,$g,$b)"
if [ "$r" -lt $((b + 60)) ]; then
  echo "run: the end box's close button did not light up: is the box skinned?" >&2
  exit 1
fi
xdotool mousemove "$((box_x + 40))" "$((box_y + 10))"
sleep 0.3
close_end_box
shot closed-box

# What was downloaded, checked against the site's own bytes for the first row (超清).
file=$(find "$run_dir/mv" -maxdepth 1 -type f -name '*.flv' | head -n 1)
if [ -z "$file" ]; then
  echo "run: nothing was downloaded into $run_dir/mv" >&2
  exit 1
fi
echo "run: downloaded $file ($(stat -c %s "$file") bytes)"
curl -s --cacert "$build/test-ca/ca.pem" -o "$run_dir/expected.flv" "$secure_origin/m/$mv_id/1.flv"
if cmp -s "$file" "$run_dir/expected.flv"; then
  echo "run: the downloaded bytes are the site's ($(stat -c %s "$run_dir/expected.flv") bytes)"
  rm -f "$run_dir/expected.flv"
else
  echo "run: the downloaded bytes differ from the site's" >&2
  exit 1
fi
# The media requests of the single download: each plain request sent on to TLS with a 301, the
# cut one, the 503, and the range that continued it, all three on the TLS port.
echo "run: media requests of the single download (status, body bytes, fault, range, host):"
tr -d '\r' <"$single_log" | awk -F'\t' '$6 == "media" && $7 == "1001" { printf "  %s %10s %-22s %-16s %s\n", $8, $9, $11, ($12 == "" ? "-" : $12), $5 }' |
  tee "$run_dir/single-media.txt"
if ! grep -Eq "^  206 +[0-9]+ +- +bytes=[0-9]+- +127\.0\.0\.1:$tls_port\$" "$run_dir/single-media.txt"; then
  echo "run: the cut download was not continued with a range over TLS" >&2
  exit 1
fi
if ! grep -Eq '^  301 ' "$run_dir/single-media.txt"; then
  echo "run: the video link was not sent on to TLS" >&2
  exit 1
fi
echo "run: links file: $(cat "$run_dir/下载链接.txt")"
echo "run: settings file:"
iconv -f GBK -t UTF-8 "$run_dir/qorvandu.ini" | sed 's/^/  /'

# A batch in the same window: the 12-MV playlist on page 2, "全选", "批量下载". A second demo site
# serves small media streams (256 KB) at about 1 MB/s so that the twelve downloads take a few
# seconds and one can be shot under way; its request log tells when all twelve video-info requests
# have been answered.
rm -rf "$run_dir/mv"
batch_log="$run_dir/batch-site.log"
rm -f "$batch_log"
start_site --media-size 256K --bandwidth 1M --log-file 'Z:'"${batch_log//\//\\}"
playlist="$origin/playlist/12"
echo "run: batch: playlist address $playlist"
check_all_x=36 check_all_y=476
download_x=392 download_y=476
show_page "$bar_batch_x" batch-page
xdotool mousemove --window "$window" "$edit_x" "$edit_y" click 1
sleep 0.3
xdotool type --delay 20 "$playlist"
sleep 0.3
shot batch-address-typed
xdotool mousemove --window "$window" "$button_x" "$button_y" click 1
for _ in $(seq 300); do
  [ "$(grep -c $'\tvideoinfo\t' "$batch_log" 2>/dev/null || true)" -ge 12 ] && break
  sleep 0.1
done
# The last rows get their title and link half a second after they appear.
sleep 2
shot batch-parsed
xdotool mousemove --window "$window" "$check_all_x" "$check_all_y" click 1
sleep 0.5
shot batch-all-selected
xdotool mousemove --window "$window" "$download_x" "$download_y" click 1
# Under way: a few of the twelve files are written.
for _ in $(seq 100); do
  [ "$(find "$run_dir/mv" -maxdepth 1 -name '*.flv' 2>/dev/null | wc -l)" -ge 4 ] && break
  sleep 0.1
done
shot batch-downloading
# "暂停" at the right end of the status area's first line: the transfer ends, the label says
# "已暂停" and the button turns into "继续"; a click on it goes on.
pause_x=366 pause_y=527
xdotool mousemove --window "$window" "$pause_x" "$pause_y" click 1
sleep 1.5
shot batch-paused
xdotool mousemove --window "$window" "$pause_x" "$pause_y" click 1
wait_for_end_box batch-no-end "the batch download"
sleep 0.5
shot batch-done
close_end_box
# The links file keeps only the videos not saved: none once the batch is done.
links=$(tr -d '\r' <"$run_dir/下载链接.txt" | grep -c . || true)
echo "run: batch: links file holds $links videos not saved; downloaded into $run_dir/mv:"
files=0
while IFS= read -r -d '' f; do
  files=$((files + 1))
  printf '  %8d bytes  %s\n' "$(stat -c %s "$f")" "$(basename "$f")"
done < <(find "$run_dir/mv" -maxdepth 1 -type f -name '*.flv' -print0 | sort -z)
echo "run: batch: $files files, $links left in the links file"
if [ "$files" -ne 12 ] || [ "$links" -ne 0 ]; then
  echo "run: the batch should have downloaded the twelve MVs of the playlist" >&2
  exit 1
fi

# A right click on a row of the batch list opens the row's menu, drawn in the skin's colours:
# "复制链接" and "打开所在文件夹" (offered: the row's video is in the mv folder). The pointer
# rests on the second item to show it lit; Escape closes the menu without opening a folder.
windows_before=$(xdotool search --onlyvisible --class qorvandu.exe 2>/dev/null | wc -l)
xdotool mousemove --window "$window" "$row_x" "$row_y" click 3
sleep 0.8
xdotool mousemove --window "$window" "$((row_x + 40))" "$((row_y + 40))"
sleep 0.6
shot row-menu
windows_open=$(xdotool search --onlyvisible --class qorvandu.exe 2>/dev/null | wc -l)
xdotool key Escape
sleep 0.5
echo "run: row menu: $windows_before visible windows of the tool before the right click, $windows_open with the menu"
if [ "$windows_open" -le "$windows_before" ]; then
  echo "run: the right click on a row opened no menu" >&2
  exit 1
fi

# The skinned controls of the three pages: group boxes, labels, push buttons and check boxes drawn
# by the skin, switched with the page bar; on page 2 the pointer rests on "批量下载" to show its
# hover look. The end box was closed above.
show_page "$bar_single_x" page-1-single
xdotool mousemove --window "$window" "$bar_batch_x" "$bar_y" click 1
sleep 0.3
xdotool mousemove --window "$window" "$download_x" "$download_y"
sleep 0.8
shot page-2-batch
page2_shot=$last_shot
show_page "$bar_about_x" page-3-about
page3_shot=$last_shot
window_place
# The pages differ where the page lies (the tab control's area, 8,112 440x392 in the window).
page_area="440x392+$((X + 8))+$((Y + 112))"
convert "$page2_shot" -crop "$page_area" +repage "$run_dir/page2.png"
convert "$page3_shot" -crop "$page_area" +repage "$run_dir/page3.png"
changed=$(compare -metric AE "$run_dir/page2.png" "$run_dir/page3.png" null: 2>&1 || true)
rm -f "$run_dir/page2.png" "$run_dir/page3.png"
echo "run: pages: $changed pixels of the page area differ between page 2 and page 3"
if [ "${changed%%.*}" -lt 1000 ]; then
  echo "run: the about page did not replace the batch page" >&2
  exit 1
fi

# A second start of the program in its folder, with an MV address on its command line, hands the
# address to the window already running and ends by itself: the window turns to the single page
# and lists the MV's rows, and stays the program's only main window.
handover_id=1004
handover="$origin/video/$handover_id"
echo "run: second start: qorvandu.exe $handover"
second_status=0
(cd "$run_dir" && exec timeout 30 wine64 qorvandu.exe "$handover") || second_status=$?
if [ "$second_status" -ne 0 ]; then
  echo "run: the second start did not hand its address over and end ($second_status)" >&2
  exit 1
fi
handed=""
for _ in $(seq 100); do
  if tr -d '\r' <"$batch_log" | awk -F'\t' -v id="$handover_id" '$6 == "videoinfo" && $7 == id { found = 1 } END { exit !found }'; then
    handed=1
    break
  fi
  sleep 0.1
done
# The rows are listed half a second apart.
sleep 1.5
xdotool mousemove --window "$window" "$rest_x" "$rest_y"
sleep 0.3
shot second-start-handed-over
windows=$(xdotool search --onlyvisible --name 'Qorvandu' 2>/dev/null | wc -l)
echo "run: second start: ended with exit code 0; the first window parsed the MV: ${handed:-no}; main windows shown: $windows"
if [ -z "$handed" ] || [ "$windows" -ne 1 ]; then
  echo "run: the running window did not take the second start's address" >&2
  exit 1
fi

# The skinned frame. The window has no system caption: its top 25 pixels are the skin's caption
# band, with the minimize and close buttons at the right end of it.
caption_y=10 minimize_x=408 close_x=440 drag_x=200

# A caption button under the pointer fades in (8 steps of 20 ms): the close button turns red.
xdotool mousemove --window "$window" "$drag_x" 200
sleep 0.5
shot frame-before-hover
before_hover=$last_shot
xdotool mousemove --window "$window" "$close_x" "$caption_y"
sleep 0.6
shot frame-close-hovered
window_place
read -r r0 g0 b0 <<<"$(pixel_at "$before_hover" $((X + 426)) $((Y + 3)))"
read -r r1 g1 b1 <<<"$(pixel_at "$last_shot" $((X + 426)) $((Y + 3)))"
echo "run: frame: close button at rest rgb($r0,$g0,$b0), under the pointer rgb($r1,$g1,$b1)"
if [ "$r1" -lt $((r0 + 80)) ] || [ "$r1" -lt $((g1 + 60)) ]; then
  echo "run: the close button did not light up under the pointer" >&2
  exit 1
fi

# Dragging the caption moves the window.
window_place
x0=$X y0=$Y
xdotool mousemove --window "$window" "$drag_x" "$caption_y" mousedown 1
sleep 0.3
for _ in 1 2 3 4 5 6; do xdotool mousemove_relative -- 10 8; sleep 0.1; done
xdotool mouseup 1
sleep 0.5
window_place
shot frame-dragged
echo "run: frame: dragged by the caption from $x0,$y0 to $X,$Y"
if [ "$X" -ne $((x0 + 60)) ] || [ "$Y" -ne $((y0 + 48)) ]; then
  echo "run: the window did not follow the caption drag" >&2
  exit 1
fi

# Minimize and restore. There is no window manager on Xvfb: Wine hands the minimize request of the
# program to it (WM_CHANGE_STATE to the root window), and restores the window when the window
# manager marks it normal again. The script plays the window manager's part in both.
set_wm_state() {  # set_wm_state WINDOW STATE (1 normal, 3 iconic), as a window manager does
  python3 - "$1" "$2" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
atom = x.XInternAtom(display, b"WM_STATE", 0)
state = (ctypes.c_long * 2)(int(sys.argv[2]), 0)
x.XChangeProperty(display, int(sys.argv[1]), atom, atom, 32, 0, ctypes.cast(state, ctypes.c_void_p), 2)
x.XFlush(display)
x.XCloseDisplay(display)
PY
}
root_events="$run_dir/root-events.txt"
xev -root -event substructure >"$root_events" 2>&1 &
xev_pid=$!
pids+=("$xev_pid")
sleep 0.5
xdotool mousemove --window "$window" "$minimize_x" "$caption_y" click 1
for _ in $(seq 50); do grep -q WM_CHANGE_STATE "$root_events" && break; sleep 0.1; done
kill "$xev_pid" 2>/dev/null || true
if ! grep -q WM_CHANGE_STATE "$root_events"; then
  echo "run: the minimize button did not ask for the window to be minimized" >&2
  exit 1
fi
set_wm_state "$window" 3
xdotool windowunmap "$window"
sleep 0.5
shot frame-minimized
if xdotool search --onlyvisible --class qorvandu.exe | grep -qx "$window"; then
  echo "run: the window is still shown after minimizing" >&2
  exit 1
fi
xdotool windowmap "$window"
set_wm_state "$window" 1
restored=""
for _ in $(seq 50); do
  xdotool search --onlyvisible --class qorvandu.exe | grep -qx "$window" && restored=1 && break
  sleep 0.1
done
sleep 1
shot frame-restored
if [ -z "$restored" ]; then
  echo "run: the window did not come back after restoring" >&2
  exit 1
fi
echo "run: frame: minimized by its button and restored"

# Last: the close button ends the program (after its shrink effect), with exit code 0.
xdotool mousemove --window "$window" "$close_x" "$caption_y"
sleep 0.5
xdotool click 1
# A program still running after 20 seconds is ended, and that counts as a failure.
(sleep 20; kill "$program_pid" 2>/dev/null) &
watchdog=$!
program_status=0
wait "$program_pid" || program_status=$?
kill "$watchdog" 2>/dev/null || true
shot frame-closed
if [ "$program_status" -ne 0 ]; then
  echo "run: the program did not end with exit code 0 after its close button ($program_status)" >&2
  exit 1
fi
echo "run: frame: the close button ended the program with exit code 0"

# The same window at 150 % (144 dpi), for the README beside the 100 % one: the program started
# again on a larger display of its own, under the build tree's prefix for scaled screens (the one
# the scaled window tests use, LogPixels set to 144), shot on its first page, and closed.
scaled_display=":$(( 190 + RANDOM % 50 ))"
Xvfb "$scaled_display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
scaled_xvfb=$!
pids+=("$scaled_xvfb")
export DISPLAY="$scaled_display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$run_dir" && exec sh "$build/wine-dpi-run.sh" 144 qorvandu.exe) >/dev/null 2>&1 &
scaled_pid=$!
pids+=("$scaled_pid")
wait_for_window "the window at 150 %"
sleep 2
shot scaled-150
window_place
echo "${WIDTH}x${HEIGHT}+$X+$Y" >"$shots/window-place-150.txt"
echo "run: at 150 %: the window is ${WIDTH}x${HEIGHT} (461x574 at 100 %)"
kill "$scaled_pid" 2>/dev/null || true
WINEPREFIX="$build/wineprefix-scaled" wineserver -k 2>/dev/null || true
if [ "$WIDTH" -ne 692 ] || [ "$HEIGHT" -ne 861 ]; then
  echo "run: the window at 150 % is not 150 % of its size" >&2
  exit 1
fi

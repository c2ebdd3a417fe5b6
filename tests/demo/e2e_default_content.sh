#!/bin/bash
# demo_window on the default content (build/bin/vexdata.ork and QX.mp3, made by
# the content target) in a real window under Xvfb: the greeting dialog answered
# with xdotool, a few seconds of frames, a screenshot of the window that is not
# blank (black), and Escape ending the program with exit code 0 and no error reported.
# Skips (77) while the archive does not hold the loading picture yet.
# A second argument keeps the screenshot at that path.
set -u
build=$1
shot_copy=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../engine/e2e/demo_content.sh"
for tool in xvfb-run xdotool import convert; do
  command -v $tool >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
content_has "$build" fscreen.jpg || { echo "SKIP: the default content has no fscreen.jpg yet"; exit 77; }

inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
build=$1
shot_copy=$2
log=$(mktemp)
fail() { echo "FAIL: $*"; cat "$log"; kill -9 $pid 2>/dev/null; exit 1; }

cd "$build/bin"
SDL_AUDIODRIVER=dummy ./demo_window 2>"$log" &
pid=$!
dialog=""
for i in $(seq 1 100); do
  for candidate in $(xdotool search --onlyvisible --class "" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    [ "$WIDTH" -lt 600 ] && dialog=$candidate
  done
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no greeting dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Return
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Quillon engine$" | head -n 1)
[ -n "$window" ] || fail "no window after the greeting"
# Loading, then a few seconds of the timeline.
sleep 8
kill -0 $pid 2>/dev/null || fail "the demo ended by itself"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot=$(mktemp --suffix=.png)
import -window root -crop "640x480+$X+$Y" "$shot" || fail "no screenshot"
[ -n "$shot_copy" ] && cp "$shot" "$shot_copy"
read -r peak spread <<<"$(convert "$shot" -colorspace gray -format "%[fx:maxima] %[fx:standard_deviation]" info:)"
rm -f "$shot"
# Blank is black: the clear colour until the first effect draws.
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "the window is blank (brightest $peak)"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Escape"
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
grep -q "error" "$log" && fail "an error was reported"
rm -f "$log"
echo "ok: demo_window played the default content (brightest $peak, spread $spread), Escape -> exit 0"
INNER
timeout -s KILL 180 xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$build" "$shot_copy"
rc=$?
rm -f "$inner"
exit $rc

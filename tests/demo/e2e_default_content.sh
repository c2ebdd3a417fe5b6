#!/bin/bash
# demo_window on the default content (build/bin/vexdata.ork and QX.mp3, made by
# the content target) in a real window under Xvfb: the greeting dialog answered
# with xdotool, the loading picture until the timeline starts (seen as the first
# change of the window), a few seconds of frames, a screenshot of the window that is not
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
eval "$(xdotool getwindowgeometry --shell "$window")"
# screenshot FILE: the window's client area.
screenshot() { import -window root -crop "640x480+$X+$Y" "$1" 2>/dev/null; }
signature() { convert "$1" -format "%#" info: 2>/dev/null; }
brightest() { convert "$1" -colorspace gray -format "%[fx:maxima]" info: 2>/dev/null; }
# The window is black until the loading picture is presented; the picture stays
# while the effects load (the archive is read member by member, which takes a
# while); the timeline runs once the picture changes.
shot=$(mktemp --suffix=.png)
for i in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || fail "the demo ended by itself"
  screenshot "$shot" || fail "no screenshot"
  awk -v p="$(brightest "$shot")" 'BEGIN { exit !(p > 0.1) }' && break
  sleep 1
done
loading=$(signature "$shot")
running=""
for i in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || fail "the demo ended by itself"
  sleep 1
  screenshot "$shot" || fail "no screenshot"
  [ "$(signature "$shot")" != "$loading" ] && { running=$i; break; }
done
[ -n "$running" ] || fail "the loading picture never gave way to the timeline"
# A few seconds of frames.
sleep 4
screenshot "$shot" || fail "no screenshot"
[ -n "$shot_copy" ] && cp "$shot" "$shot_copy"
read -r peak spread <<<"$(convert "$shot" -colorspace gray -format "%[fx:maxima] %[fx:standard_deviation]" info:)"
rm -f "$shot"
# Blank is black: the clear colour until the first effect draws.
awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "the window is blank (brightest $peak)"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape
for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Escape"
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
grep -q "error" "$log" && fail "an error was reported"
rm -f "$log"
echo "ok: demo_window loaded the default content in about ${running} s, played it (brightest $peak, spread $spread), Escape -> exit 0"
INNER
timeout -s KILL 840 xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$build" "$shot_copy"
rc=$?
rm -f "$inner"
exit $rc

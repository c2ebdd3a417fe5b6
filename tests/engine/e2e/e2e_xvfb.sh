#!/bin/bash
# Under a real X server (Xvfb), on colour_demo_window (the demos' entry point
# with a one-colour timeline): the greeting is a real dialog that holds the
# program until it is answered; the window appears with a 640 x 480 client area,
# shows the colour its effect clears to, and quits with exit code 0 when Escape
# is typed with xdotool. An X server without fonts cannot show the dialog: the
# box then goes to standard error, saying once why. Also: the fullscreen demo,
# run beside its content, on a display without a 640 x 480 mode ends with the
# fullscreen error and exit code 0.
set -u
build=$1
for tool in xvfb-run xdotool import convert; do
  command -v $tool >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done

inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
build=$1
fail() { echo "FAIL: $*"; kill -9 $pid 2>/dev/null; exit 1; }

# The greeting blocks: no main window until the dialog is answered with Return.
SDL_AUDIODRIVER=dummy QUILLON_ESCAPE_AFTER_FRAMES=5 "$build/tests/bin/colour_demo_window" &
pid=$!
sleep 2
kill -0 $pid 2>/dev/null || fail "did not wait for the greeting"
xdotool search --onlyvisible --name "^Quillon engine$" >/dev/null && fail "window before the greeting"
dialog=""
for candidate in $(xdotool search --onlyvisible --class ""); do
  eval "$(xdotool getwindowgeometry --shell "$candidate")"
  [ "$WIDTH" -lt 600 ] && dialog=$candidate
done
[ -n "$dialog" ] || fail "no greeting dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Return
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still waiting after the greeting was answered"
wait $pid || fail "colour_demo_window exit code $?"
echo "ok: the greeting is a dialog that blocks until answered"

QUILLON_AUTO_OK=1 SDL_AUDIODRIVER=dummy "$build/tests/bin/colour_demo_window" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Quillon engine$" | head -n 1)
[ -n "$window" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "client area ${WIDTH}x${HEIGHT}"
sleep 1
shot=$(mktemp --suffix=.png)
import -window root "$shot" || fail "no screenshot"
centre=$(convert "$shot" -format "%[fx:int(255*p{$((X + 320)),$((Y + 240))}.r)] %[fx:int(255*p{$((X + 320)),$((Y + 240))}.g)] %[fx:int(255*p{$((X + 320)),$((Y + 240))}.b)]" info:)
rm -f "$shot"
read -r r g b <<<"$centre"
# Clear colour (0.1, 0.6, 0.9): allow for rounding on any visual.
[ "$r" -le 40 ] && [ "$g" -ge 130 ] && [ "$b" -ge 210 ] || fail "centre pixel is $r $g $b"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Escape"
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
echo "ok: window 640x480, centre pixel $r $g $b, Escape -> exit 0"
INNER
timeout -s KILL 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$build"
rc=$?
rm -f "$inner"
[ $rc -eq 0 ] || exit $rc

log=$(mktemp)
SDL_AUDIODRIVER=dummy QUILLON_ESCAPE_AFTER_FRAMES=3 timeout -s KILL 60 \
  xvfb-run -a -s "-screen 0 1024x768x24 -fp built-ins" "$build/tests/bin/colour_demo_window" >"$log" 2>&1
rc=$?
grep -q "^Party version!: Zarnoth$" "$log" || { cat "$log"; echo "FAIL: greeting not on stderr"; exit 1; }
[ "$(grep -c "cannot show a dialog" "$log")" = 1 ] \
  || { cat "$log"; echo "FAIL: the reason is not given exactly once"; exit 1; }
[ $rc -eq 0 ] || { cat "$log"; echo "FAIL: colour_demo_window exited with $rc"; exit 1; }
echo "ok: without fonts the greeting goes to standard error with the reason"

(cd "$build/bin" && QUILLON_AUTO_OK=1 SDL_AUDIODRIVER=dummy timeout -s KILL 60 \
  xvfb-run -a -s "-screen 0 1024x768x24" ./demo) >"$log" 2>&1
rc=$?
grep -q "Quillon Engine error...: \[DEVICE::InitWindow\] Fullscreen mode is NOT SUPPORTED" "$log" \
  || { cat "$log"; echo "FAIL: no fullscreen error"; exit 1; }
[ $rc -eq 0 ] || { echo "FAIL: demo exited with $rc"; exit 1; }
rm -f "$log"
echo "ok: fullscreen without a 640x480 mode -> error 512, exit 0"

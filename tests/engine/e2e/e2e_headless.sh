#!/bin/bash
# Without a display: the greeting box goes to standard error, frames run on an
# offscreen GL context, and an Escape typed after 30 frames ends the program
# with exit code 0. The entry point is checked on colour_demo_window (the same
# entry point with a one-colour timeline); demo and demo_window run from the
# folder that holds their content, build/bin. While the default content is
# incomplete they end in the loader's fatal error, still with exit code 0.
# Loading the whole default content takes a while (longer still under the
# sanitizers), hence the generous limits.
set -u
build=$1
here=$(dirname "$0")
. "$here/demo_content.sh"
fail() { echo "FAIL: $*"; exit 1; }

# run PROGRAM FOLDER: runs it headless from FOLDER, Escape after 30 frames; the
# output is left in $log and the exit code in $rc.
run() {
  log=$(mktemp)
  # SDL turns SIGTERM into a close request; a hung child must die for real.
  (cd "$2" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    QUILLON_ESCAPE_AFTER_FRAMES=30 SDL_AUDIODRIVER=dummy timeout -s KILL 600 "$1") >"$log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { cat "$log"; fail "$1 exited with $rc"; }
  grep -q "^Party version!: Zarnoth$" "$log" || { cat "$log"; fail "$1: no greeting"; }
}

run "$build/tests/bin/colour_demo_window" "$(mktemp -d)"
grep -q "error" "$log" && { cat "$log"; fail "colour_demo_window reported an error"; }
rm -f "$log"
echo "ok: colour_demo_window ran headless and quit on Escape"

for program in demo_window demo; do
  run "$build/bin/$program" "$build/bin"
  if content_complete "$build"; then
    grep -q "error" "$log" && { cat "$log"; fail "$program reported an error"; }
    echo "ok: $program played the default content headless and quit on Escape"
  else
    grep -q "^Quillon Engine error\.\.\.: \[SYSMAIN::LoadFile\] Can't" "$log" \
      || { cat "$log"; fail "$program: incomplete content without the loader's error"; }
    echo "ok: $program on the incomplete default content ended with the loader's error, exit 0"
  fi
  rm -f "$log"
done

#!/bin/bash
# demo and demo_window without a display: the greeting box goes to standard
# error, frames run on an offscreen GL context, and an Escape typed after 30
# frames ends the program with exit code 0.
set -u
build=$1
fail() { echo "FAIL: $*"; exit 1; }

for program in bin/demo_window bin/demo tests/bin/colour_demo_window; do
  log=$(mktemp)
  # SDL turns SIGTERM into a close request; a hung child must die for real.
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER QUILLON_ESCAPE_AFTER_FRAMES=30 \
    SDL_AUDIODRIVER=dummy timeout -s KILL 60 "$build/$program" >"$log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { cat "$log"; fail "$program exited with $rc"; }
  grep -q "^Party version!: Zarnoth$" "$log" || { cat "$log"; fail "$program: no greeting"; }
  grep -q "error" "$log" && { cat "$log"; fail "$program reported an error"; }
  rm -f "$log"
  echo "ok: $program ran headless and quit on Escape"
done

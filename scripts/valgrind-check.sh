#!/bin/bash
# Runs the demo and every tool once under valgrind's memcheck and prints, per
# run, the error summary: no invalid read or write and no use of uninitialised
# values is the expected result.
#
#   scripts/valgrind-check.sh [BUILD] [FRAMES]
#
# BUILD is a build folder (default build) whose bin/ holds the programs and the
# default content; the demo runs headless (offscreen GL, Mesa's softpipe, which
# memcheck follows better than llvmpipe's generated code) for FRAMES frames
# (default 300) and quits. The tools run on real files from ../shared/fixtures
# (skipped when it is absent) and on what they make themselves. Mesa's driver
# loading is suppressed (scripts/valgrind.supp). Slow: tens of minutes.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
frames=${2:-300}
bin=$build/bin
fixtures=$here/../shared/fixtures
work=$(mktemp -d /tmp/quillon-valgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT
command -v valgrind >/dev/null || { echo "valgrind-check: valgrind is not installed" >&2; exit 2; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUILLON_AUTO_OK=1
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe
failed=0

# memcheck NAME FOLDER COMMAND...: one run; its summary line, and the first
# reports when there are any.
memcheck() {
  local name=$1 folder=$2
  shift 2
  local log=$work/$name.log
  local output=$work/$name.out
  (cd "$folder" && valgrind --tool=memcheck --error-exitcode=99 --track-origins=yes \
      --suppressions="$here/scripts/valgrind.supp" --log-file="$log" "$@" >"$output" 2>&1)
  local result=$?
  # The engine ends on its fatal errors with exit code 0, after its box.
  if grep -q "Quillon Engine error" "$output"; then
    failed=1
    echo "$name ended in the engine's fatal error:"
    grep -m 3 "Quillon Engine error" "$output"
  fi
  local summary
  summary=$(grep -o 'ERROR SUMMARY: [0-9]* errors from [0-9]* contexts' "$log" | tail -n 1)
  printf '%-28s exit %-3s %s\n' "$name" "$result" "${summary:-no summary (see below)}"
  if [ "$result" -eq 99 ] || ! grep -q 'ERROR SUMMARY: 0 errors' "$log"; then
    failed=1
    grep -m 40 -E '^==[0-9]+== ( |Invalid|Conditional|Use of|Syscall|at |by )' "$log" | head -n 40
  fi
}

QUILLON_ESCAPE_AFTER_FRAMES=$frames memcheck demo_window "$bin" ./demo_window

# The archive tool on real archives and on one it makes.
if [ -d "$fixtures/rar-real" ]; then
  memcheck "ork l (real)" "$work" "$bin/ork" l -v "$fixtures/rar-real/BoatModernEnglish-audio-text-unpack20.rar"
  memcheck "ork t (real, password)" "$work" "$bin/ork" t -ppassword "$fixtures/rar-real/rar20-password-compressed.rar"
  mkdir -p "$work/x"
  memcheck "ork x (real)" "$work" "$bin/ork" x -y -o "$work/x" "$fixtures/rar-real/BoatModernEnglish-regular-unpack20.rar"
fi
head -c 300000 "$bin/vexdata.ork" >"$work/sample.bin"
memcheck "ork a (solid, -m5)" "$work" "$bin/ork" a -f -s -m5 "$work/made.rar" "$work/sample.bin"
memcheck "ork t (made)" "$work" "$bin/ork" t "$work/made.rar"

# Scenes: a real file, read and evaluated, and drawn headless.
scene=$(find "$fixtures/3ds-real" -iname 'jeep1.3ds' 2>/dev/null | head -n 1)
if [ -n "$scene" ]; then
  memcheck "scene-info (real)" "$work" "$bin/scene-info" --tracks --frame 10 "$scene"
  memcheck "quillon-view --shot (real)" "$work" "$bin/quillon-view" "$scene" --shot "$work/view.png" --frame 0
fi

# Animations: one made from two frames, listed and written back.
"$bin/ork" x -y -o "$work/members" "$bin/vexdata.ork" CTAPTL.JPG CTAPTS.JPG >/dev/null 2>&1
if [ -f "$work/members/CTAPTL.JPG" ]; then
  memcheck "cvi make" "$work" "$bin/cvi" make "$work/made.cvi" "$work/members/CTAPTL.JPG" "$work/members/CTAPTS.JPG"
  memcheck "cvi info" "$work" "$bin/cvi" info "$work/made.cvi"
  mkdir -p "$work/frames"
  memcheck "cvi x --png" "$work" "$bin/cvi" x --png "$work/made.cvi" "$work/frames"
fi

[ $failed -eq 0 ] && echo "valgrind-check: no errors" || echo "valgrind-check: errors reported (above)"
exit $failed

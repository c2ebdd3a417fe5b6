#!/bin/bash
# Builds the fuzzers' seed corpora into OUTDIR/<target>/ from the fixtures beside
# the checkout (../shared/fixtures, read only: copied, never changed), from files
# our own tools make (ork in every mode, cvi, the 3DS writer through seed_maker),
# from the default content's members when the build made vexdata.ork, and from
# seed_maker's pictures, animations and bomb shapes.
#
#   fuzz/make-corpora.sh BINDIR FUZZDIR OUTDIR
#     BINDIR   the normal build's bin (ork, cvi; vexdata.ork when built)
#     FUZZDIR  the fuzz build's fuzz folder (seed_maker)
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 BINDIR FUZZDIR OUTDIR" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
fuzz=$(cd "$2" && pwd)
out=$3
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$here/../.." && pwd)/shared/fixtures
[ -d "$fixtures" ] || fixtures=$(cd "$here/.." && pwd)/../shared/fixtures

mkdir -p "$out"
out=$(cd "$out" && pwd)
for target in archive unpack picture cvi scene track; do
  rm -rf "${out:?}/$target"
  mkdir -p "$out/$target"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeds larger than this slow every run down more than they teach.
largest=262144
copy_small() {  # copy_small DEST FILE...
  local dest=$1
  shift
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -le $largest ] || continue
    cp "$file" "$dest/$(echo "$file" | md5sum | cut -c1-8)-$(basename "$file")"
  done
}

# ---- inputs for our own tools: small files of every kind ---------------------
members=$work/members
mkdir -p "$members/sub"
printf 'The engine reads its content from one archive.\r\n%.0s' {1..40} > "$members/text.txt"
head -c 3000 /dev/zero > "$members/zeros.bin"
awk 'BEGIN { for (i = 0; i < 6000; i++) printf "%c", int(128 + 100 * sin(i / 9)) }' > "$members/wave.raw"
awk 'BEGIN { srand(7); for (i = 0; i < 2000; i++) printf "%c", int(rand() * 256) }' > "$members/noise.bin"
: > "$members/empty.txt"
"$fuzz/seed_maker" pictures "$members/sub" > /dev/null
rm -f "$members/sub/"*bomb*

# ---- archives: the fixtures, ork in every mode, the default content -------------
copy_small "$out/archive" "$fixtures"/rar-real/*.rar
ork_modes=("-m0" "-m1" "-m3" "-m5" "-m5 -mm" "-s" "-s -mm" "-m3 -pmarbloom" "-s -pmarbloom"
           "--scramble" "--scramble -s -pmarbloom" "-m0 -pmarbloom")
if [ -x "$bin/ork" ]; then
  n=0
  for mode in "${ork_modes[@]}"; do
    # shellcheck disable=SC2086
    (cd "$members" && "$bin/ork" a -f $mode "$work/ork-$n.rar" . > /dev/null)
    cp "$work/ork-$n.rar" "$out/archive/ork-$n-$(echo "$mode" | tr -d ' -').rar"
    n=$((n + 1))
  done
fi
if [ -x "$bin/ork" ] && [ -f "$bin/vexdata.ork" ]; then
  mkdir -p "$work/content"
  "$bin/ork" x -y -o "$work/content" "$bin/vexdata.ork" > /dev/null || true
fi
# The shape of the run-out finding: a member claiming far more than its data.
if [ -f "$out/archive/ork-1-m1.rar" ]; then
  "$fuzz/seed_maker" runout "$out/archive" runout-claim.rar "$out/archive/ork-1-m1.rar" > /dev/null
fi

# ---- packed data for the unpacker ----------------------------------------------
"$fuzz/seed_maker" unpack "$out/unpack" "$fixtures"/rar-real/*.rar "$out"/archive/ork-*.rar > /dev/null

# ---- pictures, animations, scenes, tracks ----------------------------------------
"$fuzz/seed_maker" pictures "$out/picture" > /dev/null
"$fuzz/seed_maker" cvi "$out/cvi" > /dev/null
"$fuzz/seed_maker" scenes "$out/scene" > /dev/null
mapfile -t scenes < <(find "$fixtures/3ds-real" -type f -iname '*.3ds' 2>/dev/null)
mapfile -t pictures < <(find "$fixtures/3ds-real" -type f \( -iname '*.jpg' -o -iname '*.tga' \) 2>/dev/null)
copy_small "$out/scene" "${scenes[@]}"
copy_small "$out/picture" "${pictures[@]}"
if [ -d "$work/content" ]; then
  mapfile -t content_scenes < <(find "$work/content" -type f -iname '*.3ds')
  mapfile -t content_pictures < <(find "$work/content" -type f \( -iname '*.jpg' -o -iname '*.tga' \))
  mapfile -t content_cvi < <(find "$work/content" -type f -iname '*.cvi')
  copy_small "$out/scene" "${content_scenes[@]}"
  copy_small "$out/picture" "${content_pictures[@]}"
  copy_small "$out/cvi" "${content_cvi[@]}"
  scenes+=("${content_scenes[@]}")
fi
if [ -x "$bin/cvi" ]; then
  mkdir -p "$work/frames"
  cp "$out/picture/picture-baseline.jpg" "$work/frames/f0.jpg"
  cp "$out/picture/picture-baseline.jpg" "$work/frames/f1.jpg"
  "$bin/cvi" make "$out/cvi/cvi-tool.cvi" "$work/frames/f0.jpg" "$work/frames/f1.jpg" > /dev/null 2>&1 || true
fi
"$fuzz/seed_maker" tracks "$out/track" "$out"/scene/scene-*.3ds "${scenes[@]}" > /dev/null

for target in archive unpack picture cvi scene track; do
  echo "$target: $(find "$out/$target" -type f | wc -l) seeds"
done

#!/bin/bash
# Tries the README's test command the way a newcomer would: on a minimal, fresh
# Debian 12 (debootstrap), with only git and make installed by hand, from a clean
# clone of this repository's committed state. Runs as root in a chroot.
#
#   scripts/fresh-check.sh [--rebuild] [--keep]
#
# The bare Debian system is made once and cached (QUILLON_FRESH_CACHE, default
# ~/.cache/quillon/debian12-minimal.tar); every run unpacks a new copy of it, so
# nothing a run installs leaks into the next. --rebuild makes the cache anew;
# --keep leaves the run's root folder behind for a look. The fixtures folder
# ../shared, when it lies beside the checkout, is mounted read-only beside the
# clone, as CI has it. Prints the suite's summary line at the end.
#
# Too slow for CI (a package download and a whole build): CI runs .ci/run.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUILLON_FRESH_CACHE:-$HOME/.cache/quillon/debian12-minimal.tar}
mirror=${QUILLON_DEBIAN_MIRROR:-http://deb.debian.org/debian}
rebuild=0
keep=0
for argument in "$@"; do
  case "$argument" in
    --rebuild) rebuild=1 ;;
    --keep) keep=1 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "fresh-check: unknown option $argument" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "fresh-check: needs root (debootstrap and chroot)" >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  echo "fresh-check: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
fi

if [ $rebuild -eq 1 ] || [ ! -f "$cache" ]; then
  echo "fresh-check: making a minimal Debian 12 (once; cached in $cache)"
  mkdir -p "$(dirname "$cache")"
  base=$(mktemp -d /var/tmp/quillon-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$base.log" 2>&1 \
    || { tail -n 20 "$base.log"; echo "fresh-check: debootstrap failed" >&2; exit 1; }
  tar -C "$base" -cf "$cache.part" . && mv "$cache.part" "$cache"
  rm -rf "$base" "$base.log"
fi

root=$(mktemp -d /var/tmp/quillon-fresh.XXXXXX)
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  if [ $keep -eq 1 ]; then echo "fresh-check: left $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT
bind() {  # bind SOURCE TARGET [ro]
  mkdir -p "$2"
  mount --bind "$1" "$2"
  mounted+=("$2")
  [ "${3:-}" = ro ] && mount -o remount,bind,ro "$2"
  return 0
}

tar -C "$root" -xf "$cache"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
bind /sys "$root/sys" ro
bind /dev "$root/dev"
bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
bind "$here" "$root/src" ro
[ -d "$here/../shared" ] && bind "$(cd "$here/../shared" && pwd)" "$root/work/shared" ro

log="$root/fresh-check.log"
echo "fresh-check: running the README's test command in $root (log: fresh-check.log there)"
set +e
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  /bin/bash -c '
    set -e
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq git make >/dev/null
    git config --global --add safe.directory "*"
    git clone -q /src /work/main
    cd /work/main
    make test
  ' >"$log" 2>&1
rc=$?
set -e
summary=$(grep -E "tests passed|tests failed" "$log" | tail -n 1)
if [ $rc -ne 0 ]; then
  tail -n 40 "$log"
  keep=1
fi
echo "fresh-check: ${summary:-no test summary} (exit $rc)"
exit $rc

#!/bin/bash
# Installs the Debian packages Quillon needs to build, run and test, if any is
# missing. Runs apt-get as root, or through sudo for a normal user.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  libsdl2-dev libmpg123-dev libjpeg62-turbo-dev
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev libstb-dev libpng-dev
  # the content generator: text on pictures, the music's MP3 encoder
  libfreetype-dev fonts-dejavu-core libmp3lame-dev
  # video capture: encoding and muxing, and ffprobe to check what was written
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
  # tests: an X server, input and screenshots, independent readers and encoders
  xvfb xauth xdotool imagemagick
  # the fonts an X server needs to show the message boxes as dialogs
  xfonts-base
  unar lib3ds-dev libjpeg-turbo-progs lame
  # CI's fuzzing of the parsers: clang with libFuzzer and the sanitizers' runtime
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Loads the picture corpus under valgrind's memcheck: a pixel the decoder never wrote that
# reaches a surface is reported when the probe hands the surface to the kernel.
#
#   memcheck.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/need.sh"
need valgrind convert:imagemagick
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
export QT_QPA_PLATFORM=offscreen
"$bin/picture_probe" corpus "$corpus" "$bin"
# CMYK, as print workflows write JPEGs; the toolkit cannot write one, ImageMagick can.
convert "$bin/back.jpg" -colorspace CMYK "$corpus/good-cmyk.jpg"
valgrind --quiet --error-exitcode=3 --errors-for-leak-kinds=none --leak-check=no \
  "$bin/picture_probe" load "$corpus"/* >"$corpus/probe.log" 2>"$corpus/valgrind.log" || {
  status=$?
  cat "$corpus/probe.log" "$corpus/valgrind.log"
  case $status in
    3) echo "memcheck: memory errors while loading the corpus" ;;
    1) echo "memcheck: a good picture was refused or a broken one loaded" ;;
    *) echo "memcheck: valgrind or the probe failed (exit $status)" ;;
  esac
  exit 1
}
echo "memcheck: $(grep -c '^loaded' "$corpus/probe.log") pictures loaded, $(grep -c '^refused' "$corpus/probe.log") files refused, no memory errors; PASS"

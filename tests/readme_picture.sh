#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's picture shows the program as it is: rendered afresh, it must match the committed
# one pixel for pixel. After a change to what the windows show, refresh it with
#   cmake --build --preset ci --target screenshot
#
#   readme_picture.sh <bin folder> <committed picture>
set -euo pipefail
bin=$1
committed=$2
source "$(dirname "$0")/need.sh"
need identify:imagemagick compare:imagemagick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$0"): FAIL: $*" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen "$bin/velkrin_screenshot" "$work/now.png" || fail "the picture could not be rendered"
size() { identify -format '%wx%h' "$1"; }
[ "$(size "$committed")" = "$(size "$work/now.png")" ] \
  || fail "$committed is $(size "$committed"), the program now renders $(size "$work/now.png"); refresh it (see above)"
differing=$(compare -metric AE "$committed" "$work/now.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "$committed differs from what the program now shows in $differing pixels; refresh it (see above)"
echo "readme_picture: $committed is what the program shows now"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of one source give the same bytes: the source copied to another folder and the
# Windows package built there once more, then the executable, the zip and the installer
# compared byte for byte with this build's.
#
#   reproducible.sh <source folder> <velkrin.exe> <zip> [installer]
set -euo pipefail
source=$(cd "$1" && pwd)
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-again.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Another path, so that no path of the first build's can hide in the bytes.
copy=$work/another-source
mkdir "$copy"
tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./out --exclude=./node_modules --exclude=./.git \
  -cf - . | tar -C "$copy" -xf -
(cd "$copy" && cmake --preset windows -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1) \
  || { cat "$work/configure.log" >&2; echo "reproducible: FAIL: the second build does not configure" >&2; exit 1; }
(cd "$copy" && cmake --build --preset windows --target package --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
  >"$work/build.log" 2>&1) \
  || { tail -40 "$work/build.log" >&2; echo "reproducible: FAIL: the second build fails" >&2; exit 1; }
failed=0
for first in "$@"; do
  name=$(basename "$first")
  second=$(find "$copy/build/windows" -name "$name" -type f -not -path '*/package/*' | head -1)
  if [ -z "$second" ]; then
    echo "reproducible: FAIL: the second build made no $name" >&2; failed=1
  elif ! cmp -s "$first" "$second"; then
    echo "reproducible: FAIL: $name differs between two builds: $(cmp "$first" "$second" | head -1)" >&2; failed=1
  else
    echo "same bytes: $name ($(stat -c %s "$first") bytes)"
  fi
done
exit $failed

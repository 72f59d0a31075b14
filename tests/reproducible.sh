#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the package twice, as reproducible-builds.org varies a build: from two copies of the
# source in folders of other names and depths, with the files' times a year apart, in other
# time zones, languages and umasks, with another number of jobs; the second build runs later
# than the first, so every time the build itself takes differs too. The README's recipe,
# unchanged; the two packages must be identical, byte for byte, and so must a third that cpack
# makes again from the first build under a third umask. From a checkout the copies hold what
# git tracks; from a tarball without .git, the tree as it is, but for build folders.
#
#   reproducible.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$0"): FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/need.sh"
need ninja:ninja-build dpkg-shlibdeps:dpkg-dev

copy_source() { # to folder
  if command -v git >/dev/null && git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --no-recursion)
  else
    (cd "$source_dir" && tar -cf - --exclude=./build --exclude=./node_modules --exclude=./obj-* .)
  fi | tar -xf - -C "$1"
}

build() { # folder, touch date, time zone, locale, umask, jobs
  mkdir -p "$1"
  copy_source "$1"
  find "$1" -exec touch -h -d "$2" {} +
  (
    cd "$1"
    export TZ=$3 LC_ALL=$4 LANG=$4
    umask "$5"
    (cmake --preset release && cmake --build --preset release -j "$6") >build.log 2>&1
    cd build/release && cpack -G DEB >cpack.log 2>&1
  ) || { tail -n 20 "$1"/*.log "$1"/build/release/*.log 2>/dev/null; fail "the build in $1 failed"; }
}

build "$work/a" "2024-01-01 00:00" UTC C.UTF-8 022 "$(nproc)"
build "$work/second/copy/of/velkrin" "2025-03-04 05:06" Pacific/Kiritimati C 077 1
(cd "$work/a/build/release" && umask 002 && cpack -G DEB -B "$work/again" >"$work/again.log" 2>&1) \
  || { cat "$work/again.log"; fail "cpack failed under umask 002"; }

debs=("$work"/a/build/release/*.deb "$work"/second/copy/of/velkrin/build/release/*.deb "$work"/again/*.deb)
[ ${#debs[@]} = 3 ] || fail "expected one package from each build and one more from cpack, got: ${debs[*]}"
for other in "${debs[1]}" "${debs[2]}"; do
  if ! cmp -s "${debs[0]}" "$other"; then
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "${debs[0]}" "$other" | head -n 80 >&2 || true
    fi
    fail "the same source gave different packages: ${debs[0]} and $other"
  fi
done
echo "reproducible: two builds in other folders, times, zones, languages, umasks (022, 077) and job counts, and cpack again under umask 002, gave one package ($(md5sum <"${debs[0]}" | cut -d' ' -f1))"
echo "reproducible: PASS"

#!/usr/bin/env bash
# Builds the package twice, as reproducible-builds.org varies a build: from two copies of the
# source in folders of other names and depths, with the files' times a year apart, in other
# time zones, languages and umasks, with another number of jobs; the second build runs later
# than the first, so every time the build itself takes differs too. The README's recipe,
# unchanged; the two packages must be identical, byte for byte.
#
#   reproducible.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$0"): FAIL: $*" >&2; exit 1; }

build() { # folder, touch date, time zone, locale, umask, jobs
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --no-recursion) \
    | tar -xf - -C "$1"
  find "$1" -exec touch -h -d "$2" {} +
  (
    cd "$1"
    export TZ=$3 LC_ALL=$4 LANG=$4
    (umask "$5" && cmake --preset release && cmake --build --preset release -j "$6") >build.log 2>&1
    # CPack's outer archive takes its members' modes from the umask, as no file inside does.
    cd build/release && umask 022 && cpack -G DEB >cpack.log 2>&1
  ) || { tail -n 20 "$1"/*.log "$1"/build/release/*.log 2>/dev/null; fail "the build in $1 failed"; }
}

build "$work/a" "2024-01-01 00:00" UTC C.UTF-8 022 "$(nproc)"
build "$work/second/copy/of/velkrin" "2025-03-04 05:06" Pacific/Kiritimati C 002 1

debs=("$work"/a/build/release/*.deb "$work"/second/copy/of/velkrin/build/release/*.deb)
[ ${#debs[@]} = 2 ] || fail "expected one package from each build, got: ${debs[*]}"
if ! cmp -s "${debs[0]}" "${debs[1]}"; then
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "${debs[@]}" | head -n 80 >&2 || true
  fi
  fail "two builds of the same source gave different packages"
fi
echo "reproducible: two builds in other folders, times, zones, languages, umasks and job counts gave one package ($(md5sum <"${debs[0]}" | cut -d' ' -f1))"
echo "reproducible: PASS"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's own build, as a distribution makes it: packaging/debian copied to debian/ in a copy of
# the source, dpkg-buildpackage -us -uc -b, with the unit tests run by dh_auto_test. Then the
# package is held to what Debian asks: lintian finds no error or warning; blhc finds the build
# flags, immediate binding among them, on every compiler and linker line (PIE is the compiler's
# own default on Debian, and hardening-check finds it in the program); hardening-check passes;
# the manual names the package's folders. A second build, from a folder of another name and
# depth, must give the same packages byte for byte; it skips the tests (nocheck), which changes
# nothing in what is built, to keep the test's time down.
#
#   debian_package.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$0"): FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/need.sh"
need dpkg-buildpackage:dpkg-dev dpkg-checkbuilddeps:dpkg-dev dh:debhelper lintian blhc \
  hardening-check:devscripts objdump:binutils
source "$source_dir/tests/hardening.sh"

(cd "$source_dir" && dpkg-checkbuilddeps packaging/debian/control) >"$work/deps.log" 2>&1 \
  || missing "what packaging/debian/control asks to build with ($(sed 's/.*Unmet build dependencies: //' "$work/deps.log"))"

copy_source() { # to folder
  mkdir -p "$1"
  if command -v git >/dev/null && git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --no-recursion)
  else
    (cd "$source_dir" && tar -cf - --exclude=./build --exclude=./node_modules --exclude=./obj-* --exclude=./debian .)
  fi | tar -xf - -C "$1"
  cp -r "$1/packaging/debian" "$1/debian"
}

build() { # folder, DEB_BUILD_OPTIONS
  copy_source "$1"
  (cd "$1" && DEB_BUILD_OPTIONS="$2" dpkg-buildpackage -us -uc -b) >"$1/../build.log" 2>&1 \
    || { tail -n 40 "$1/../build.log"; fail "dpkg-buildpackage failed in $1"; }
}

jobs=$(nproc)
build "$work/one/velkrin" "parallel=$jobs"
grep -q 'dh_auto_test' "$work/one/build.log" && grep -qE '100% tests passed, 0 tests failed out of [1-9]' "$work/one/build.log" \
  || { grep -A30 'dh_auto_test' "$work/one/build.log" | tail -n 40; fail "dh_auto_test did not pass the unit tests"; }
echo "debian_package: built; dh_auto_test: $(grep -oE '100% tests passed, 0 tests failed out of [0-9]+' "$work/one/build.log")"

deb=$(ls "$work"/one/velkrin_*_amd64.deb)
lintian --fail-on error,warning "$work"/one/*.changes >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian found faults"; }
echo "debian_package: lintian reports no errors and no warnings"
blhc --bindnow "$work/one/build.log" >"$work/blhc.log" 2>&1 || { cat "$work/blhc.log"; fail "blhc found lines without the build flags"; }
echo "debian_package: blhc finds the build flags on every compiler and linker line"

dpkg -x "$deb" "$work/root"
program_dir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/velkrin
[ -x "$work/root/$program_dir/velkrin" ] || fail "the package has no $program_dir/velkrin"
check_hardening "$work/root/$program_dir/velkrin"
zcat "$work/root/usr/share/man/man1/velkrin.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | grep -qxF ".I /$program_dir/" \
  || fail "the manual page does not name /$program_dir/, where the package put the program"
echo "debian_package: the manual page names /$program_dir/"

build "$work/second/copy/of/the/source" "nocheck parallel=$jobs"
for first in "$work"/one/*.deb "$work"/one/*.ddeb; do
  [ -e "$first" ] || continue
  second=$work/second/copy/of/the/$(basename "$first")
  if ! cmp -s "$first" "$second"; then
    command -v diffoscope >/dev/null && { diffoscope --text - "$first" "$second" | head -n 80 >&2 || true; }
    fail "two builds from other folders gave different $(basename "$first")"
  fi
done
echo "debian_package: a second build from another folder gave the same packages ($(cd "$work/one" && ls *.deb *.ddeb 2>/dev/null | tr '\n' ' '))"
echo "debian_package: PASS"

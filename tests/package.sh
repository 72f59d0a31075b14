#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root with dpkg, checks what it holds, and starts
# the unpacked program through its bin/ link, from another directory, in a real X window.
#
#   package.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
x11_close=$build/bin/x11_close
source "$(dirname "$0")/xsession.sh"

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb)
echo "package: built $(basename "$deb")"
dpkg-deb -f "$deb" Package Depends Recommends | sed 's/^/package: /'
dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation2' || fail "the package does not depend on the face the labels are laid out for"
dpkg -x "$deb" "$work/root"

root=$work/root
# Errors and warnings fail the package; pedantic remarks (pictures beside the program in lib/) do not.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian found faults"; }
echo "package: lintian reports no errors and no warnings"

expected=(usr/bin/velkrin usr/lib/velkrin/velkrin usr/share/applications/velkrin.desktop
          usr/share/doc/velkrin/copyright usr/share/doc/velkrin/changelog.gz usr/share/man/man1/velkrin.1.gz)
for f in mup.bmp up.bmp mright.bmp right.bmp mleft.bmp left.bmp mdown.bmp down.bmp back.jpg; do
  expected+=("usr/lib/velkrin/$f")
done
for size in 32 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/velkrin.png"); done
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "the package lacks $f"; done
[ -L "$root/usr/bin/velkrin" ] || fail "usr/bin/velkrin is not a link"
grep -q '^Exec=velkrin$' "$root/usr/share/applications/velkrin.desktop" || fail "the menu entry does not start velkrin"
extra=$(cd "$root" && find . -type f -o -type l | sed 's#^\./##' | sort | comm -13 <(printf '%s\n' "${expected[@]}" | sort) -)
[ -z "$extra" ] || fail "the package holds files it should not: $extra"
echo "package: holds exactly the program, its nine pictures, the menu entry, four icons, the licence, changelog and manual"

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$root/usr/bin/velkrin") 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the unpacked program showed no window: $(cat "$work/app.err")"
close_and_check "$win" "the unpacked program"
echo "package: the unpacked program found its pictures and ran; PASS"

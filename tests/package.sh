#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb, unpacks it into a scratch root with dpkg, checks what it holds, and starts
# the unpacked program through its bin/ link, from another directory, in a real X window. Then
# what a packager and a user without root do: a plain CMake build and install with the test
# libraries hidden, and a copy of the installed program folder with the user's own pictures.
#
#   package.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
x11_ask=$build/bin/x11_ask
source "$(dirname "$0")/need.sh"
need lintian dpkg-deb:dpkg desktop-file-validate:desktop-file-utils appstreamcli:appstream identify:imagemagick \
  convert:imagemagick mandoc hardening-check:devscripts objdump:binutils unshare:util-linux setpriv:util-linux
need_atspi
source "$(dirname "$0")/xsession.sh"
id=org.example.velkrin
# The package installs under /usr whatever the build's prefix; its library folder is the build's.
package_libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
program_dir=usr/${package_libdir#/usr/}/velkrin

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb)
echo "package: built $(basename "$deb")"
dpkg-deb -f "$deb" Package Depends Recommends | sed 's/^/package: /'
dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation2' || fail "the package does not depend on the face the labels are laid out for"
dpkg-deb -f "$deb" Recommends | grep -q 'qt6-translations-l10n' || fail "the package does not recommend the toolkit's translations"
# Continuation lines start with one space; two would make apt show them as they stand, unwrapped.
description=$(dpkg-deb -f "$deb" Description)
if tail -n +2 <<<"$description" | grep -q '^  '; then fail "the description has lines apt shows verbatim: $description"; fi
dpkg -x "$deb" "$work/root"

root=$work/root
# Errors and warnings fail the package; pedantic remarks (pictures beside the program in lib/) do not.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian found faults"; }
echo "package: lintian reports no errors and no warnings"
source "$source_dir/tests/hardening.sh"
# Clang fortifies none of this program's calls: glibc keeps the printf family's checked forms
# from it, and the copies it makes have sizes known only at run time. The package is GCC's.
hardening_options=()
grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$build/CMakeCache.txt" && hardening_options=(--nofortify)
check_hardening "$root/$program_dir/velkrin" "${hardening_options[@]}"
dirs=$(cd "$root" && find . -type d ! -perm 755 | sed 's#^\./##')
[ -z "$dirs" ] || fail "folders in the package that are not 755: $dirs"

sizes=(16 22 24 32 48 64 128 256)
expected=(usr/bin/velkrin $program_dir/velkrin usr/share/applications/$id.desktop
          usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg
          usr/share/doc/velkrin/copyright usr/share/doc/velkrin/changelog.gz usr/share/man/man1/velkrin.1.gz)
for f in mup.bmp up.bmp mright.bmp right.bmp mleft.bmp left.bmp mdown.bmp down.bmp back.jpg; do
  expected+=("$program_dir/$f")
done
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "the package lacks $f"; done
[ -L "$root/usr/bin/velkrin" ] || fail "usr/bin/velkrin is not a link"
extra=$(cd "$root" && find . -type f -o -type l | sed 's#^\./##' | sort | comm -13 <(printf '%s\n' "${expected[@]}" | sort) -)
[ -z "$extra" ] || fail "the package holds files it should not: $extra"
echo "package: holds exactly the program, its nine pictures, the menu entry, the metainfo, nine icons, the licence, changelog and manual"

# Where software centres and menus look.
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate finds faults in the menu entry"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli finds faults in the metainfo"; }
grep -q '^Exec=velkrin$' "$desktop" || fail "the menu entry does not start velkrin"
grep -q "^Icon=$id\$" "$desktop" || fail "the menu entry's icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another entry"
grep -q '^StartupNotify=true$' "$desktop" || fail "the menu entry does not say the program completes startup notification"
homepage=$(sed -n 's#.*<url type="homepage">\(.*\)</url>.*#\1#p' "$metainfo")
[ -n "$homepage" ] && [ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] \
  || fail "the package's Homepage ($(dpkg-deb -f "$deb" Homepage)) is not the metainfo's ($homepage)"
for size in "${sizes[@]}"; do
  got=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q 'viewBox="0 0 32 32"' "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not the 32 x 32 map"
echo "package: menu entry and metainfo valid, one id ($id) for entry, metainfo and icons, icons at ${sizes[*]} and scalable"

# The manual lists what --help lists.
help=$("$root/$program_dir/velkrin" --help)
manual=$(zcat "$root/usr/share/man/man1/velkrin.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
for option in $(grep -oE '(^|[[:space:]])--?[a-z][a-z-]*' <<<"$help" | tr -d ' ' | sort -u); do
  grep -qe "$option" <<<"$manual" || fail "the manual page does not list $option, which --help lists"
done
grep -qxF ".I /$program_dir/" <<<"$manual" || fail "the manual page does not say where the package put the pictures"
grep -q '^.IR /usr/share/doc/velkrin/copyright' <<<"$manual" || fail "the manual page does not name the package's copyright file"
# --help-all adds the toolkit's general options, with no display and nothing on stderr.
help_all=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/$program_dir/velkrin" --help-all 2>"$work/help.err") \
  || fail "--help-all failed: $(cat "$work/help.err")"
for option in --platform --qwindowgeometry --reverse; do
  grep -qe "$option" <<<"$help_all" || fail "--help-all does not list the toolkit's $option"
done
[ ! -s "$work/help.err" ] || fail "--help-all wrote to stderr: $(cat "$work/help.err")"
zcat "$root/usr/share/man/man1/velkrin.1.gz" >"$work/velkrin.1"
mandoc -Tlint -W warning "$work/velkrin.1" || fail "mandoc finds faults in the manual page"
echo "package: the manual page lists every option --help lists, names the package's folders, and mandoc finds no fault"

# One version and one date, the changelog's, wherever they are named.
changelog=$(zcat "$root/usr/share/doc/velkrin/changelog.gz")
version=$(sed -n '1s/^velkrin (\([^)]*\)).*/\1/p' <<<"$changelog")
date=$(date -u -d "$(sed -n '0,/^ -- /s/^ -- .*>  //p' <<<"$changelog")" +%F)
agree() { [ "$2" = "$3" ] || fail "$1 says $2, but the changelog's newest entry is $3"; }
agree "the package" "$(dpkg-deb -f "$deb" Version)" "$version"
agree "the package's file name" "$(basename "$deb")" "velkrin_${version}_amd64.deb"
agree "velkrin --version" "$("$root/$program_dir/velkrin" --version)" "velkrin $version"
agree "the metainfo's release" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")" "$version"
agree "the metainfo's release date" "$(sed -n 's/.*<release .*date="\([^"]*\)".*/\1/p' "$metainfo")" "$date"
agree "the manual page's version" "$(sed -n 's/^\.TH [^"]*"velkrin \([^"]*\)".*/\1/p' "$work/velkrin.1")" "$version"
agree "the manual page's date" "$(sed -n 's/^\.TH VELKRIN 1 \([^ ]*\) .*/\1/p' "$work/velkrin.1")" "$date"
agree "the README's package" "$(grep -o 'velkrin_[^ ]*_amd64\.deb' "$source_dir/README.md" | sort -u)" "velkrin_${version}_amd64.deb"
echo "package: version $version of $date in the package, its name, --version, the metainfo, the manual and the README"

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$root/usr/bin/velkrin") 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the unpacked program showed no window: $(cat "$work/app.err")"
close_and_check "$win" "the unpacked program"
echo "package: the unpacked program found its pictures and ran"

# The toolkit's own texts follow the user's language; the program's own do not. Read through
# AT-SPI on a bus of its own, as a screen reader reads them.
here=$(cd "$(dirname "$0")" && pwd)
export root here x11_ask
"$here/atspi_session.sh" bash -c '
  set -euo pipefail
  reuse_display=1 source "$here/xsession.sh"
  LANG=de_DE.UTF-8 LANGUAGE= LC_ALL= QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$root/usr/bin/velkrin" 2>"$work/app.err" &
  app_pid=$!
  win=$(wait_window "^Velkrin\$" 20) || fail "no window in German: $(cat "$work/app.err")"
  /usr/bin/python3 "$here/context_menu_check.py" "$win" Kopieren "Alles auswählen"
  close_and_check "$win" "the program in German"
'
echo "package: with LANG=de_DE.UTF-8 a text box's context menu reads Kopieren and Alles auswählen"

# A user without root, with pictures of their own: a copy of the program folder, the pictures
# put in it, started from there; the copy shows them.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
home=$work/home
mkdir -m 777 "$home"
chmod 755 "$work"
"${as_user[@]}" env HOME="$home" sh -c '
  cp -r "$1/$2" "$HOME/velkrin" &&
  convert "$HOME/velkrin/back.jpg" -negate "$HOME/velkrin/back.jpg"' sh "$root" "$program_dir"
[ -f "$home/velkrin/velkrin" ] || fail "the user could not copy the program folder"
(cd "$home" && exec "${as_user[@]}" env HOME="$home" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" ./velkrin/velkrin) 2>"$work/user.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the user's copy showed no window: $(cat "$work/user.err")"
frame_check=$build/bin/frame_check
pictures=$home/velkrin until_true 10 shows 0 0 right || fail "the user's copy does not show the user's own background"
pictures=$root/$program_dir shows 0 0 right && fail "the user's copy shows the installed pictures"
close_and_check "$win" "the user's copy"
echo "package: a user's copy of the program folder shows the user's own pictures"

# A packager's build: plain CMake with the prefix /usr and no build type, with only Qt of the
# libraries; the test and benchmark libraries are hidden in a mount namespace of its own. Then
# the same build installed again with an absolute library folder.
plain=$work/plain
mkdir "$plain"
hide=()
for d in /usr/include/gtest /usr/include/gmock /usr/include/benchmark \
         /usr/lib/x86_64-linux-gnu/cmake/GTest /usr/lib/x86_64-linux-gnu/cmake/benchmark; do
  [ -d "$d" ] && hide+=("$d")
done
unshare_args=(--mount)
[ "$(id -u)" = 0 ] || unshare_args+=(--map-root-user)
unshare "${unshare_args[@]}" bash -c '
  set -e
  for d in "${@:3}"; do mount -t tmpfs none "$d"; done
  cd "$2"
  cmake -S "$1" -B build -G Ninja -DCMAKE_INSTALL_PREFIX=/usr >configure.log 2>&1
  cmake --build build >build.log 2>&1
  DESTDIR="$2/root" cmake --install build >install.log 2>&1
  DESTDIR="$2/moved" cmake --install build --prefix /opt/moved >>install.log 2>&1
  sed -n "s/^CMAKE_INSTALL_LIBDIR:PATH=//p" build/CMakeCache.txt >libdir
  cmake -S "$1" -B build -DCMAKE_INSTALL_LIBDIR=/usr/lib64 >>configure.log 2>&1
  cmake --build build >>build.log 2>&1
  DESTDIR="$2/root64" cmake --install build >>install.log 2>&1
' sh "$source_dir" "$plain" "${hide[@]}" || { tail -n 20 "$plain"/*.log; fail "the plain CMake build failed"; }
grep -q 'Tests left out' "$plain/configure.log" || fail "the plain build did not leave the tests out: $(cat "$plain/configure.log")"
[ -z "$(find "$plain/build" -name 'scene_tests' -o -name 'frame_bench')" ] || fail "the plain build built tests or benchmarks"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$plain/build/CMakeCache.txt" && grep -q -- '-O3' "$plain/build/build.ninja" \
  || fail "a build that names no build type is not optimised"
# GNUInstallDirs' choice for the prefix /usr, such as lib/x86_64-linux-gnu on Debian.
libdir=$(cat "$plain/libdir")
check_install() { # root, program folder under it
  local root=$1 dir=$2
  for f in "$dir/velkrin" "$dir/back.jpg" usr/share/metainfo/$id.metainfo.xml usr/share/applications/$id.desktop \
           usr/share/icons/hicolor/48x48/apps/$id.png usr/share/doc/velkrin/copyright; do
    [ -e "$root/$f" ] || fail "the plain install in $root lacks $f"
  done
  [ "$(cd "$root/usr/bin" && realpath -m "$(readlink velkrin)")" = "$(realpath "$root/$dir/velkrin")" ] \
    || fail "the plain install's usr/bin/velkrin points at $(readlink "$root/usr/bin/velkrin"), not at $dir/velkrin"
  zcat "$root/usr/share/man/man1/velkrin.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | grep -qx ".I /$dir/" \
    || fail "the plain install's manual page does not name /$dir/, where the pictures are"
}
check_install "$plain/root" "usr/$libdir/velkrin"
check_install "$plain/root64" usr/lib64/velkrin
# Installed to another prefix than the configured one, the manual names where it went.
zcat "$plain/moved/opt/moved/share/man/man1/velkrin.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | grep -qxF ".I /opt/moved/$libdir/velkrin/" \
  || fail "installed with --prefix /opt/moved, the manual page does not name /opt/moved/$libdir/velkrin/"
[ -x "$plain/moved/opt/moved/$libdir/velkrin/velkrin" ] && [ -L "$plain/moved/opt/moved/bin/velkrin" ] \
  || fail "installed with --prefix /opt/moved, the program or its link is missing"
(cd "$work/elsewhere" && exec "$plain/root/usr/bin/velkrin") 2>"$work/plain.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the plainly built program showed no window: $(cat "$work/plain.err")"
close_and_check "$win" "the plainly built program"
echo "package: a plain CMake build (optimised, test libraries hidden) installs to usr/$libdir/velkrin, or usr/lib64/velkrin, with its link and manual page right, and runs"
echo "package: PASS"

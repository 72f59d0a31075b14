#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the .deb as a new user would, on a clean Debian 12: Debian's piuparts installs it with
# apt in a fresh chroot, purges it again and reports whatever is left behind or broken. After
# the install, tools/piuparts/post_install_start starts the program as an ordinary user from
# that user's home, by the menu entry's command and by the installed path, in a real X window
# that this script then closes as a window manager's close button does; each must end with
# exit status 0. Needs root and Debian's archive; takes a few minutes.
#
#   sudo bash tools/clean-install-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "run as root: piuparts builds a chroot" >&2; exit 1; }

bash tools/install-deps.sh run piuparts xvfb xauth xdotool x11-utils openbox wmctrl
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
rm -f build/release/velkrin_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build/release/velkrin_*_amd64.deb)

source tests/xsession.sh
start_openbox
# The script runs inside the chroot, where this display is reached through its socket.
scripts=$work/scripts
mkdir "$scripts"
sed "s/@DISPLAY@/$DISPLAY/" tools/piuparts/post_install_start >"$scripts/post_install_start"
chmod 755 "$scripts/post_install_start"

echo "clean: piuparts on $(basename "$deb") (the log: $work/piuparts.log)"
piuparts --distribution=bookworm --no-upgrade-test --scriptsdir="$scripts" --bindmount=/tmp/.X11-unix \
  --log-file="$work/piuparts.log" "$deb" >/dev/null 2>&1 &
piuparts_pid=$!
# piuparts makes its chroot first, so the first window can take minutes.
for how in "the menu entry's command" "the installed path"; do
  win=$(wait_window '^Velkrin$' 900) || { tail -n 30 "$work/piuparts.log"; fail "$how: no window"; }
  wmctrl -i -c "$win"
  until_true 20 sh -c "! xdotool search --name '^Velkrin\$' >/dev/null 2>&1" || fail "$how: the window stayed after closing"
done
wait "$piuparts_pid" || { grep -E -A12 "clean:|FAIL|ERROR" "$work/piuparts.log" | tail -n 60; fail "piuparts found faults"; }
grep 'clean:' "$work/piuparts.log" | sed 's/^.*clean:/clean:/'
echo "clean: installed, started twice as an ordinary user, purged, nothing left behind (piuparts). PASS"

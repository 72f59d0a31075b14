#!/usr/bin/env bash
# Tries the .deb as a new user would, on a clean Debian 12 made with debootstrap: installs it
# with apt, starts the program as an ordinary user from another directory, both by the menu
# entry's command and by the installed path, in a real X window; then removes the package and
# checks that nothing of it is left. Needs root and Debian's archive.
#
#   sudo bash tools/clean-install-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "run as root: it builds a chroot" >&2; exit 1; }

bash tools/install-deps.sh test debootstrap
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
cmake --preset ci >/dev/null
cmake --build --preset ci --target x11_close >/dev/null
rm -f build/release/velkrin_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/velkrin_*_amd64.deb)

x11_close=$PWD/build/ci/bin/x11_close
source tests/xsession.sh
root=$work/clean
mounted=()
unmount() { for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done; }
trap 'unmount; cleanup' EXIT

echo "clean: making a minimal Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 \
  || { tail "$work/debootstrap.log"; fail "debootstrap failed"; }
for m in proc dev; do mount --bind "/$m" "$root/$m"; mounted+=("$root/$m"); done
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; mounted+=("$root/tmp/.X11-unix")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
chroot "$root" useradd --create-home tester

echo "clean: apt install ./$(basename "$deb")"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail "$work/apt.log"; fail "apt could not install the package"; }
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.example.velkrin.desktop")

run_as_tester() { # description, command line
  chroot --userspec=tester:tester "$root" env HOME=/home/tester DISPLAY="$DISPLAY" sh -c "cd /home/tester && $2" \
    2>"$work/run.err" &
  app_pid=$!
  local win
  win=$(wait_window '^Velkrin$' 30) || fail "$1: no window: $(cat "$work/run.err")"
  close_and_check "$win" "$1"
  echo "clean: $1: window shown, closed, exit status 0"
}
run_as_tester "the menu entry's command ($exec_line)" "$exec_line"
run_as_tester "the installed path from a terminal" "/usr/bin/velkrin"

chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velkrin >"$work/apt.log" 2>&1
left=$(cd "$root" && ls -d usr/lib/velkrin usr/bin/velkrin usr/share/applications/org.example.velkrin.desktop \
  usr/share/icons/hicolor/*/apps/org.example.velkrin.* usr/share/metainfo/org.example.velkrin.metainfo.xml 2>/dev/null || true)
[ -z "$left" ] || fail "left behind after removal: $left"
chroot "$root" dpkg -s velkrin >/dev/null 2>&1 && fail "dpkg still knows the package"
echo "clean: removed; nothing left behind. PASS"

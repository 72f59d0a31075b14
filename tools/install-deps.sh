#!/usr/bin/env bash
# Installs the Debian packages Velkrin needs, and any further package named after the set.
# Only missing packages are installed; nothing is downloaded from anywhere but Debian's archive.
#
#   bash tools/install-deps.sh run [package...]    what building and running the program need
#   bash tools/install-deps.sh test [package...]   that, and what the tests and benchmarks need
set -euo pipefail

run=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
test=(
  clang libclang-rt-14-dev libgtest-dev libbenchmark-dev libsdl2-dev valgrind
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev libxdamage-dev
  dpkg-dev file bc
  at-spi2-core dbus-bin dbus-daemon python3-pyatspi
  weston qt6-wayland openbox lintian cage sway grim xwayland appstream desktop-file-utils qt6-translations-l10n
  mandoc diffoscope-minimal
)

case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: install-deps.sh run|test [package...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: not root and sudo is missing; install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

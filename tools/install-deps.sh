#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Velkrin needs, and any further package named after the set.
# Only missing packages are installed; nothing is downloaded from anywhere but Debian's archive,
# apart from the one npm package the browser tests drive chromium with, pinned in package-lock.json.
#
#   bash tools/install-deps.sh run [package...]    what building and running the program need
#   bash tools/install-deps.sh test [package...]   that, and what the tests and benchmarks need,
#                                                  with the browser tests' driver from npm
set -euo pipefail

run=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxcb1-dev libwayland-dev fonts-dejavu-core fonts-liberation2)
test=(
  clang libclang-rt-14-dev libgtest-dev libbenchmark-dev libsdl2-dev valgrind
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev libxdamage-dev
  dpkg-dev file bc debhelper devscripts blhc
  at-spi2-core dbus-bin dbus-daemon python3-pyatspi
  weston qt6-wayland openbox lintian cage sway grim xwayland appstream desktop-file-utils qt6-translations-l10n
  mandoc diffoscope-minimal libjpeg-turbo-progs mutter kwin-wayland kwin-style-breeze wtype
  emscripten chromium nodejs
  firefox-esr
  mingw-w64 wine wine64 nsis python3
)

set_name=${1:-}
case "$set_name" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: install-deps.sh run|test [package...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")
# Node.js from elsewhere may bring its own npm; Debian's is only needed where there is none.
if [ "$set_name" = test ] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: not root and sudo is missing; install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, exactly as package-lock.json pins it.
if [ "$set_name" = test ]; then
  cd "$(dirname "$0")/.."
  pinned=$(node -p "require('./package-lock.json').packages['node_modules/puppeteer-core'].version")
  installed=$(node -p "require('./node_modules/puppeteer-core/package.json').version" 2>/dev/null || true)
  if [ "$pinned" != "$installed" ]; then
    echo "Installing the browser tests' driver from npm: puppeteer-core $pinned"
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi

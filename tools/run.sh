#!/usr/bin/env bash
# Builds Velkrin and starts it. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Velkrin is built (build/release/bin/velkrin), but there is no display to show its window on:" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session." >&2
  exit 1
fi
exec build/release/bin/velkrin

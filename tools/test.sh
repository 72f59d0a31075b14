#!/usr/bin/env bash
# Builds Velkrin and runs every test: once in an optimised build with asserts, once under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Installs missing Debian
# packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs=$(nproc)
for preset in ci asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

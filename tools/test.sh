#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Velkrin and runs every test: in an optimised build with asserts, once with GCC and
# once with clang, then under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
# then the web page in a real browser.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test
# Every test runs here: one whose tool is missing fails instead of being skipped.
export VELKRIN_ALL_TESTS=1
jobs=$(nproc)
for preset in ci clang asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The page, built with emscripten and tested in headless chromium and Firefox against the desktop's pictures.
echo "== web =="
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node tests/browser_test.js build/web/site build/ci/bin

# The Windows program, cross-built with mingw-w64; its tests run under Wine in Xvfb.
echo "== windows =="
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows

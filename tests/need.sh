# SPDX-License-Identifier: MIT
# What a test needs beyond the build, checked before it starts. Source it, then
#   need Xvfb:xvfb import:imagemagick /usr/libexec/at-spi-bus-launcher:at-spi2-core
# names each command (or file) with the Debian package that brings it where the two differ.
# A missing one skips the test with exit status 77, which ctest reports as skipped (the test's
# SKIP_RETURN_CODE, set by velkrin_needs_tools in tests/CMakeLists.txt), naming what is missing,
# so that a build daemon or a minimal chroot runs what it can. With VELKRIN_ALL_TESTS=1, as
# tools/test.sh sets it, a missing tool fails the test instead: there every test must run.

missing() { # what is missing, in words
  local test=${need_test:-$(basename "$0" .sh)}
  if [ "${VELKRIN_ALL_TESTS:-0}" = 1 ]; then
    echo "$test: FAIL: $1 is not installed (bash tools/install-deps.sh test installs it)" >&2
    exit 1
  fi
  echo "$test: SKIPPED: $1 is not installed (bash tools/install-deps.sh test installs it)"
  exit 77
}

need() { # command[:package]...
  local entry name package
  for entry in "$@"; do
    name=${entry%%:*}
    package=${entry#*:}
    if [[ $name == /* ]]; then
      [ -e "$name" ] && continue
    else
      command -v "$name" >/dev/null && continue
    fi
    if [ "$package" = "$entry" ]; then missing "$name"; else missing "$name (package $package)"; fi
  done
}

# A bus of its own for what a screen reader reads (tests/atspi_session.sh).
need_atspi() {
  need /usr/libexec/at-spi-bus-launcher:at-spi2-core dbus-run-session:dbus-bin python3 \
    /usr/lib/python3/dist-packages/pyatspi:python3-pyatspi
}

# Qt's Wayland platform, which the Wayland tests start the program on.
need_qt_wayland() {
  [ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland*' -print -quit 2>/dev/null)" ] \
    || missing "Qt's Wayland platform (package qt6-wayland)"
}

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with an accessibility bus of its own (a private D-Bus session and the AT-SPI
# bus launcher), for the tests that read the program as a screen reader does.
#
#   atspi_session.sh <command> [argument...]
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
source "$(dirname "$0")/need.sh"
need_atspi
# The bus's own chatter is dropped from stderr; the command's stays.
dbus-run-session -- bash -c '
  "$0" --launch-immediately >/dev/null 2>&1 &
  launcher_pid=$!
  trap "kill $launcher_pid 2>/dev/null || true" EXIT
  "$@"
' "$launcher" "$@" 2> >(grep -v -e "Failed to set fd limit" -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)

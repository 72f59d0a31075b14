#!/usr/bin/env bash
# The real program under Xvfb with an accessibility bus of its own, read by a screen reader's
# protocol (AT-SPI) through a11y_check.py.
#
#   a11y.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
x11_close=$bin/x11_close
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi2-core is not installed (bash tools/install-deps.sh test installs it)"
command -v dbus-run-session >/dev/null || fail "dbus-run-session is missing (package dbus-bin)"

export bin here launcher x11_close
dbus-run-session -- bash -c '
  set -euo pipefail
  reuse_display=1 source "$here/xsession.sh"
  "$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
  launcher_pid=$!
  trap "kill $launcher_pid 2>/dev/null || true; cleanup" EXIT
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin/velkrin" 2>"$work/app.err" &
  app_pid=$!
  win=$(wait_window "^Velkrin\$" 20) || fail "no window: $(cat "$work/app.err")"
  /usr/bin/python3 "$here/a11y_check.py" "$win"
  close_and_check "$win" a11y
  echo "a11y: closed with exit status 0"
' 2> >(grep -v -e "Failed to set fd limit" -e "^dbus-daemon" -e "SpiRegistry daemon" >&2)

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under Xvfb with an accessibility bus of its own, read by a screen reader's
# protocol (AT-SPI) through a11y_check.py.
#
#   a11y.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
x11_ask=$bin/x11_ask
here=$(cd "$(dirname "$0")" && pwd)
source "$here/need.sh"
need_atspi
source "$here/xsession.sh"

export bin here x11_ask
"$here/atspi_session.sh" bash -c '
  set -euo pipefail
  reuse_display=1 source "$here/xsession.sh"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin/velkrin" 2>"$work/app.err" &
  app_pid=$!
  win=$(wait_window "^Velkrin\$" 20) || fail "no window: $(cat "$work/app.err")"
  /usr/bin/python3 "$here/a11y_check.py" "$win"
  close_and_check "$win" a11y
  echo "a11y: closed with exit status 0"
'
